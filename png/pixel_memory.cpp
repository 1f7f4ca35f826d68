#include "png/pixel_memory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>

namespace {

constexpr size_t hugePage = size_t(2) << 20;
// Smaller blocks come from the heap: rounding them up to a huge page would waste more than the
// faults cost.
constexpr size_t mappedFrom = size_t(1) << 20;

size_t roundUp(size_t value, size_t step)
{
    return (value + step - 1) / step * step;
}

}  // namespace

void* allocatePixelMemory(size_t bytes)
{
    if (bytes < mappedFrom)
        return ::operator new(bytes);
    // One huge page more than needed, then the ends around the aligned part unmapped.
    const size_t length = roundUp(bytes, hugePage);
    void* mapped = mmap(nullptr, length + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = roundUp(start, hugePage);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (start + hugePage > aligned)
        munmap(reinterpret_cast<void*>(aligned + length), start + hugePage - aligned);
    // Only advice: where the system declines, the block still works with small pages.
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void freePixelMemory(void* block, size_t bytes)
{
    if (bytes < mappedFrom)
        ::operator delete(block);
    else
        munmap(block, roundUp(bytes, hugePage));
}

#else

void* allocatePixelMemory(size_t bytes)
{
    return ::operator new(bytes);
}

void freePixelMemory(void* block, size_t)
{
    ::operator delete(block);
}

#endif
