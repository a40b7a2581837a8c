#pragma once
#include <cstddef>
#include <vector>

// Memory for the buffers a year's rows are gathered and sorted in: tens of
// megabytes, filled once and dropped. Blocks of 2 MB and more are asked of
// the system in 2 MB pages where it offers them, so that filling one costs
// a page fault per 2 MB rather than per 4 kB (on a virtual machine those
// faults were most of a year's sort); they are given back when dropped.
// Smaller blocks come from the ordinary heap.
namespace LargeBuffer {

// Throws std::bad_alloc when the memory cannot be had.
void* allocate(std::size_t bytes);
// `bytes` as given to allocate.
void release(void* block, std::size_t bytes) noexcept;

} // namespace LargeBuffer

template <typename T>
struct LargeBufferAllocator {
    using value_type = T;

    LargeBufferAllocator() noexcept = default;
    template <typename U>
    LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n);
    void deallocate(T* block, std::size_t n) noexcept { LargeBuffer::release(block, n * sizeof(T)); }

    template <typename U>
    bool operator==(const LargeBufferAllocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const LargeBufferAllocator<U>&) const noexcept
    {
        return false;
    }
};

template <typename T>
T* LargeBufferAllocator<T>::allocate(std::size_t n)
{
    if (n > std::size_t(-1) / sizeof(T))
        throw std::bad_array_new_length();
    return static_cast<T*>(LargeBuffer::allocate(n * sizeof(T)));
}

template <typename T>
using LargeVector = std::vector<T, LargeBufferAllocator<T>>;
