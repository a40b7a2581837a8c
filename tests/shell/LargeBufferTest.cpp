#include "shell/LargeBuffer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include <sys/resource.h>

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

namespace {

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace

TEST(LargeBufferTest, ABlockDroppedServesTheNextLoadsWithoutFaultingItsPagesAgain)
{
    LargeBuffer::trim();
    constexpr std::size_t kMb = std::size_t(1) << 20;
    void* first = LargeBuffer::allocate(32 * kMb);
    std::memset(first, 1, 32 * kMb);
    LargeBuffer::release(first, 32 * kMb);
    EXPECT_EQ(LargeBuffer::keptBytes(), 32 * kMb);

    // The next load's blocks, smaller ones cut from the kept block, are
    // filled without a fault: mapped afresh they would fault 16 times in
    // 2 MB pages, 8192 times in 4 kB ones.
    const long before = minorFaults();
    void* a = LargeBuffer::allocate(6 * kMb);
    void* b = LargeBuffer::allocate(20 * kMb + 5);
    std::memset(a, 2, 6 * kMb);
    std::memset(b, 3, 20 * kMb + 5);
    const long faults = minorFaults() - before;
    EXPECT_LT(faults, 8);
    // Dropped again, the parts make one block that serves a whole load again.
    LargeBuffer::release(a, 6 * kMb);
    LargeBuffer::release(b, 20 * kMb + 5);
    void* whole = LargeBuffer::allocate(32 * kMb);
    EXPECT_EQ(whole, first);
    LargeBuffer::release(whole, 32 * kMb);

    // What is kept is bounded; a trim gives it all back.
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i)
        blocks.push_back(LargeBuffer::allocate(30 * kMb));
    for (void* block : blocks)
        LargeBuffer::release(block, 30 * kMb);
    EXPECT_LE(LargeBuffer::keptBytes(), LargeBuffer::kKeptBytes);
    EXPECT_GT(LargeBuffer::keptBytes(), 0u);
    LargeBuffer::trim();
    EXPECT_EQ(LargeBuffer::keptBytes(), 0u);
}

TEST(LargeBufferTest, KeptBlocksGoBackOnceTheLoadsPause)
{
    LargeBuffer::trim();
    constexpr std::size_t kBytes = std::size_t(8) << 20;
    LargeBuffer::release(LargeBuffer::allocate(kBytes), kBytes);
    EXPECT_EQ(LargeBuffer::keptBytes(), kBytes);
    // Nothing more is asked: the event loop gives the block back.
    EXPECT_TRUE(QTest::qWaitFor([] { return LargeBuffer::keptBytes() == 0; }, LargeBuffer::kIdleMs * 4));
}

TEST(LargeBufferTest, AGrowingArrayKeepsEveryValueAndHoldsItsRowsOnce)
{
    LargeBuffer::trim();
    LargeBuffer::resetPeak();
    const std::size_t base = LargeBuffer::heldBytes();
    GrowingArray<std::int64_t> values;
    constexpr std::int64_t kCount = 4 * 1024 * 1024; // 32 MB at the end
    for (std::int64_t i = 0; i < kCount; ++i)
        values.push_back(i * 7 - 3);
    std::int64_t wrong = 0;
    for (std::int64_t i = 0; i < kCount; ++i)
        wrong += values[size_t(i)] != i * 7 - 3;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % (std::uintptr_t(2) << 20), 0u);
    // Each growth moved the old block's pages: never were the old and the
    // new block held at once, as a vector's growth holds them.
    EXPECT_EQ(LargeBuffer::peakHeldBytes() - base, std::size_t(kCount) * sizeof(std::int64_t));
    values.clear();
    EXPECT_EQ(LargeBuffer::heldBytes(), base);
}

TEST(LargeBufferTest, MemoryShortOnDemandFailsFromTheSizeAsked)
{
    LargeBuffer::failFrom(4096);
    EXPECT_THROW(LargeBuffer::allocate(4096), std::bad_alloc);
    EXPECT_THROW(LargeBuffer::allocate(std::size_t(8) << 20), std::bad_alloc);
    void* small = LargeBuffer::allocate(100);
    LargeBuffer::release(small, 100);
    GrowingArray<char> grown;
    grown.resize(4000);
    EXPECT_THROW(grown.resize(5000), std::bad_alloc);
    EXPECT_EQ(grown.size(), 4000u);
    LargeBuffer::failFrom(0);
    EXPECT_NO_THROW(grown.resize(5000));
}
