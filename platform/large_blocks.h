// Storage for large blocks that are written once, whole (decoded pictures). A fresh page costs a
// fault on its first write, and where a fault per 4 KiB page costs about as much as decoding the
// bytes in it (light virtual machines above all), the Linux backend maps large blocks whole,
// aligned to 2 MiB and advised for transparent huge pages; elsewhere, and for small blocks, they
// are plain new and delete. The bytes are left as they are until written.
#pragma once
#include <cstddef>

namespace platform {

void* allocateLargeBlock(size_t bytes);
// `bytes` as given to allocateLargeBlock.
void freeLargeBlock(void* block, size_t bytes);

}  // namespace platform
