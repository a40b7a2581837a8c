#include "shell/LargeBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

#ifdef __linux__
std::size_t mappedSize(std::size_t bytes)
{
    return (bytes + kLargePage - 1) & ~(kLargePage - 1);
}
#endif

} // namespace

namespace LargeBuffer {

void* allocate(std::size_t bytes)
{
#ifdef __linux__
    if (bytes >= kLargePage) {
        const std::size_t size = mappedSize(bytes);
        // One page more than asked, so that the block can start on a 2 MB
        // boundary; the ends around it are given back at once.
        const std::size_t span = size + kLargePage;
        void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
        if (aligned > start)
            munmap(mapped, aligned - start);
        const std::uintptr_t end = start + span;
        if (end > aligned + size)
            munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
        void* block = reinterpret_cast<void*>(aligned);
        // Where the system keeps large pages off, the block is used in 4 kB pages.
        madvise(block, size, MADV_HUGEPAGE);
        return block;
    }
#endif
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void release(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
#ifdef __linux__
    if (bytes >= kLargePage) {
        munmap(block, mappedSize(bytes));
        return;
    }
#endif
    std::free(block);
}

} // namespace LargeBuffer
