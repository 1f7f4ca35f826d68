// Large blocks on Linux: mapped whole on 2 MiB boundaries and advised for huge pages.
#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/large_blocks.h"

namespace platform {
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

void* allocateLargeBlock(size_t bytes)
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

void freeLargeBlock(void* block, size_t bytes)
{
    if (bytes < mappedFrom)
        ::operator delete(block);
    else
        munmap(block, roundUp(bytes, hugePage));
}

}  // namespace platform
