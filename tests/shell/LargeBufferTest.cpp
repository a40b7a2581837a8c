#include "shell/LargeBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

TEST(LargeBufferTest, AVectorGrownPastTheLargeBlocksKeepsEveryValue)
{
    // From the heap's small blocks into mapped ones of 2 MB and more, moved
    // at every growth: each value must survive each move.
    LargeVector<std::int64_t> values;
    constexpr std::int64_t kCount = 3 * 1024 * 1024; // 24 MB at the end
    for (std::int64_t i = 0; i < kCount; ++i)
        values.push_back(i * 7 - 3);
    std::int64_t wrong = 0;
    for (std::int64_t i = 0; i < kCount; ++i)
        wrong += values[size_t(i)] != i * 7 - 3;
    EXPECT_EQ(wrong, 0);
    // A large block starts on a 2 MB boundary, where the system can back it
    // with large pages.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % (std::uintptr_t(2) << 20), 0u);

    LargeVector<char> none;
    none.reserve(0);
    LargeVector<char> small(100, 'x');
    EXPECT_EQ(small.back(), 'x');
}

TEST(LargeBufferTest, MemoryThatCannotBeHadThrowsInsteadOfComingBackEmpty)
{
    LargeBufferAllocator<char> allocator;
    EXPECT_THROW(allocator.allocate(std::size_t(-1) / 2), std::bad_alloc);
    LargeBufferAllocator<std::int64_t> wide;
    EXPECT_THROW(wide.allocate(std::size_t(-1) / 4), std::bad_alloc);
}
