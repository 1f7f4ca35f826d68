// Large blocks from the heap: the Windows and browser backends have no cheaper pages to ask for.
#include <new>

#include "platform/large_blocks.h"

namespace platform {

void* allocateLargeBlock(size_t bytes)
{
    return ::operator new(bytes);
}

void freeLargeBlock(void* block, size_t)
{
    ::operator delete(block);
}

}  // namespace platform
