#pragma once
#include <QString>

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

// Memory for the buffers a year's rows are gathered and sorted in: tens of
// megabytes, filled once and dropped. Blocks of 2 MB and more are asked of
// the system in 2 MB pages where it offers them, so that filling one costs
// a page fault per 2 MB rather than per 4 kB (on a virtual machine those
// faults were most of a year's sort). Smaller blocks come from the ordinary
// heap.
//
// A large block dropped is kept for the next one (up to kKeptBytes in all),
// already faulted in: a window's press loads its grids one after another,
// and a block mapped afresh for each would pay its faults and its zeroing
// at every load. What is kept goes back to the system when the loads pause
// (kIdleMs after the last block was dropped, where an event loop runs), when
// a window that loads them closes (trim()), or when a larger block is asked
// and the kept ones cannot make it.
namespace LargeBuffer {

constexpr std::size_t kKeptBytes = std::size_t(64) << 20;
constexpr int kIdleMs = 3000;

// Throws std::bad_alloc when the memory cannot be had.
void* allocate(std::size_t bytes);
// `bytes` as given to allocate.
void release(void* block, std::size_t bytes) noexcept;
// The block made `newBytes` long, its first `oldBytes` kept: a large block
// grows by moving its pages, without a copy that would hold both at once.
// Throws std::bad_alloc, the block left as it was.
void* grow(void* block, std::size_t oldBytes, std::size_t newBytes);

// Gives every kept block back to the system.
void trim() noexcept;
// The bytes of the blocks kept for reuse.
std::size_t keptBytes() noexcept;
// The bytes of the blocks in use (large ones as whole 2 MB pages), and the
// most they came to since resetPeak(): what a sort holds per row.
std::size_t heldBytes() noexcept;
std::size_t peakHeldBytes() noexcept;
void resetPeak() noexcept;

// What the user is told when a year's keys cannot be held.
QString shortOfMemoryText();

// For tests: from now on every allocation of `bytes` or more fails as
// memory short would (0: none fails).
void failFrom(std::size_t bytes) noexcept;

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

// A row buffer of plain values that grows without copying: where a
// vector's growth would hold the old and the new block at once, this
// moves the old pages into the larger block. Its memory is LargeBuffer's.
template <typename T>
class GrowingArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    GrowingArray() = default;
    GrowingArray(const GrowingArray&) = delete;
    GrowingArray& operator=(const GrowingArray&) = delete;
    GrowingArray(GrowingArray&& other) noexcept { swap(other); }
    GrowingArray& operator=(GrowingArray&& other) noexcept
    {
        GrowingArray gone(std::move(other));
        swap(gone);
        return *this;
    }
    ~GrowingArray() { LargeBuffer::release(m_data, m_capacity * sizeof(T)); }

    void swap(GrowingArray& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    void push_back(const T& value)
    {
        if (m_size == m_capacity)
            reserve(m_capacity < 1024 ? 1024 : m_capacity * 2);
        m_data[m_size++] = value;
    }
    void reserve(std::size_t capacity)
    {
        if (capacity <= m_capacity)
            return;
        if (capacity > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        m_data = static_cast<T*>(m_data ? LargeBuffer::grow(m_data, m_capacity * sizeof(T), capacity * sizeof(T))
                                        : LargeBuffer::allocate(capacity * sizeof(T)));
        m_capacity = capacity;
    }
    // New values are left as the memory holds them.
    void resize(std::size_t size)
    {
        reserve(size);
        m_size = size;
    }
    // Gives the memory back.
    void clear() noexcept
    {
        GrowingArray gone;
        swap(gone);
    }

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    T* data() noexcept { return m_data; }
    const T* data() const noexcept { return m_data; }
    T* begin() noexcept { return m_data; }
    T* end() noexcept { return m_data + m_size; }
    const T* begin() const noexcept { return m_data; }
    const T* end() const noexcept { return m_data + m_size; }
    T& operator[](std::size_t i) noexcept { return m_data[i]; }
    const T& operator[](std::size_t i) const noexcept { return m_data[i]; }

private:
    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
