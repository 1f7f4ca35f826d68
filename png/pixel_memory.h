// Storage for decoded pictures. A fresh page costs a fault on its first write, and where a fault
// per 4 KiB page costs about as much as decoding the bytes in it (light virtual machines above
// all), large blocks are mapped whole, aligned to 2 MiB and advised for transparent huge pages (on
// Linux; elsewhere, and for small blocks, plain new and delete). The bytes are left as they are
// until written: the decoder writes every one.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

void* allocatePixelMemory(size_t bytes);
void freePixelMemory(void* block, size_t bytes);

template <class T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(allocatePixelMemory(count * sizeof(T))); }
    void deallocate(T* block, size_t count) noexcept { freePixelMemory(block, count * sizeof(T)); }

    // Growing without a value leaves the new elements unwritten (default-initialised).
    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
    friend bool operator!=(const PixelAllocator&, const PixelAllocator&) { return false; }
};

// The decoder's output: resize() leaves the new bytes unwritten.
using PixelBytes = std::vector<unsigned char, PixelAllocator<unsigned char>>;
