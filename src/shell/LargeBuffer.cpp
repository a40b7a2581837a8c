#include "shell/LargeBuffer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

std::atomic<std::size_t> failingFrom{0};
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

void taken(std::size_t bytes) noexcept
{
    const std::size_t now = held.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::size_t top = peak.load(std::memory_order_relaxed);
    while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
    }
}

void given(std::size_t bytes) noexcept
{
    held.fetch_sub(bytes, std::memory_order_relaxed);
}

void failIfAsked(std::size_t bytes)
{
    const std::size_t from = failingFrom.load(std::memory_order_relaxed);
    if (from != 0 && bytes >= from)
        throw std::bad_alloc();
}

#ifdef __linux__

constexpr std::size_t kLargePage = std::size_t(2) << 20;

std::size_t mappedSize(std::size_t bytes)
{
    return (bytes + kLargePage - 1) & ~(kLargePage - 1);
}

void* mapFresh(std::size_t size)
{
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

// Dropped blocks kept for reuse, in address order; each a whole number of
// 2 MB pages on a 2 MB boundary, so that any part of one is a block too.
class Kept {
public:
    // A kept block of `size` bytes, cut from the smallest that holds it;
    // nullptr when none does.
    void* take(std::size_t size)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        auto best = m_blocks.end();
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
            if (it->size >= size && (best == m_blocks.end() || it->size < best->size))
                best = it;
        if (best == m_blocks.end())
            return nullptr;
        void* block = reinterpret_cast<void*>(best->start);
        m_bytes -= size;
        if (best->size == size) {
            m_blocks.erase(best);
        } else {
            best->start += size;
            best->size -= size;
        }
        return block;
    }

    // Keeps the block unless it alone passes the bound; the oldest kept
    // blocks make room for it.
    void put(std::uintptr_t start, std::size_t size) noexcept
    {
        if (size > LargeBuffer::kKeptBytes) {
            munmap(reinterpret_cast<void*>(start), size);
            return;
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        while (m_bytes + size > LargeBuffer::kKeptBytes && !m_blocks.empty()) {
            const auto oldest = std::min_element(m_blocks.begin(), m_blocks.end(),
                                                 [](const Block& a, const Block& b) { return a.age < b.age; });
            munmap(reinterpret_cast<void*>(oldest->start), oldest->size);
            m_bytes -= oldest->size;
            m_blocks.erase(oldest);
        }
        const std::uint64_t age = ++m_age;
        auto at = std::lower_bound(m_blocks.begin(), m_blocks.end(), start,
                                   [](const Block& b, std::uintptr_t s) { return b.start < s; });
        // Neighbours in memory become one block again, so that a block cut
        // for a smaller one can serve a large one later.
        if (at != m_blocks.begin() && std::prev(at)->start + std::prev(at)->size == start) {
            --at;
            at->size += size;
            at->age = age;
        } else {
            at = m_blocks.insert(at, Block{start, size, age});
        }
        const auto next = std::next(at);
        if (next != m_blocks.end() && at->start + at->size == next->start) {
            at->size += next->size;
            m_blocks.erase(next);
        }
        m_bytes += size;
    }

    void trim() noexcept
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (const Block& b : m_blocks)
            munmap(reinterpret_cast<void*>(b.start), b.size);
        m_blocks.clear();
        m_bytes = 0;
    }

    std::size_t bytes() noexcept
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_bytes;
    }

private:
    struct Block {
        std::uintptr_t start;
        std::size_t size;
        std::uint64_t age;
    };
    std::mutex m_mutex;
    std::vector<Block> m_blocks;
    std::size_t m_bytes = 0;
    std::uint64_t m_age = 0;
};

Kept& kept()
{
    static Kept* blocks = new Kept; // lives as long as the blocks it names
    return *blocks;
}

// Restarted at every drop; when it runs out the loads have paused.
void trimWhenIdle() noexcept
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    static QPointer<QTimer> timer;
    try {
        if (!timer) {
            timer = new QTimer(app);
            timer->setSingleShot(true);
            timer->setInterval(LargeBuffer::kIdleMs);
            QObject::connect(timer, &QTimer::timeout, [] { LargeBuffer::trim(); });
        }
        timer->start();
    } catch (...) {
        // Without the timer the blocks go at the next trim().
    }
}

#endif

} // namespace

namespace LargeBuffer {

void* allocate(std::size_t bytes)
{
    failIfAsked(bytes);
#ifdef __linux__
    if (bytes >= kLargePage) {
        const std::size_t size = mappedSize(bytes);
        void* block = kept().take(size);
        if (!block)
            block = mapFresh(size);
        taken(size);
        return block;
    }
#endif
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block)
        throw std::bad_alloc();
    taken(bytes);
    return block;
}

void release(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
#ifdef __linux__
    if (bytes >= kLargePage) {
        given(mappedSize(bytes));
        kept().put(reinterpret_cast<std::uintptr_t>(block), mappedSize(bytes));
        trimWhenIdle();
        return;
    }
#endif
    given(bytes);
    std::free(block);
}

void* grow(void* block, std::size_t oldBytes, std::size_t newBytes)
{
    if (!block)
        return allocate(newBytes);
    if (newBytes <= oldBytes)
        return block;
#ifdef __linux__
    if (oldBytes >= kLargePage) {
        failIfAsked(newBytes);
        const std::size_t oldSize = mappedSize(oldBytes);
        const std::size_t newSize = mappedSize(newBytes);
        if (newSize == oldSize)
            return block;
        // A fresh block on its 2 MB boundary, whose first part the old
        // pages replace: they move, already filled, where a copy would
        // fault in as many again.
        void* larger = kept().take(newSize);
        if (!larger)
            larger = mapFresh(newSize);
        if (mremap(block, oldSize, oldSize, MREMAP_MAYMOVE | MREMAP_FIXED, larger) == MAP_FAILED) {
            std::memcpy(larger, block, oldBytes);
            munmap(block, oldSize);
        }
        given(oldSize);
        taken(newSize);
        return larger;
    }
#endif
    void* larger = allocate(newBytes);
    std::memcpy(larger, block, oldBytes);
    release(block, oldBytes);
    return larger;
}

void trim() noexcept
{
#ifdef __linux__
    kept().trim();
#endif
}

std::size_t keptBytes() noexcept
{
#ifdef __linux__
    return kept().bytes();
#else
    return 0;
#endif
}

std::size_t heldBytes() noexcept
{
    return held.load(std::memory_order_relaxed);
}

std::size_t peakHeldBytes() noexcept
{
    return peak.load(std::memory_order_relaxed);
}

void resetPeak() noexcept
{
    peak.store(held.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

QString shortOfMemoryText()
{
    return QStringLiteral("หน่วยความจำของเครื่องไม่พอสำหรับข้อมูลที่เลือก กรุณาปิดโปรแกรมอื่นที่ไม่ใช้ "
                          "หรือเลือกช่วงเวลาให้สั้นลง แล้วลองใหม่อีกครั้ง");
}

void failFrom(std::size_t bytes) noexcept
{
    failingFrom.store(bytes, std::memory_order_relaxed);
}

} // namespace LargeBuffer
