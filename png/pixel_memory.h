// Storage for decoded pictures: the platform's large blocks (platform/large_blocks.h), whose bytes
// are left as they are until written; the decoder writes every one.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/large_blocks.h"

template <class T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(platform::allocateLargeBlock(count * sizeof(T))); }
    void deallocate(T* block, size_t count) noexcept { platform::freeLargeBlock(block, count * sizeof(T)); }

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
