// The vec4[5] uniform blocks a scene hands its two programs, and the named slots a scene's list
// (sceneN/slots.h) lays over them.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

// vec4[5] uniform block: slot i's x, y, z, w at index 4i to 4i + 3, written as block[i].x and so on.
struct UniformBlock {
    template <typename Float>
    struct Slot {
        Float& x;
        Float& y;
        Float& z;
        Float& w;
    };
    static constexpr int Vectors = 5;
    float values[4 * Vectors] = {};
    Slot<float> operator[](int slot)
    {
        float* v = values + 4 * slot;
        return {v[0], v[1], v[2], v[3]};
    }
    Slot<const float> operator[](int slot) const
    {
        const float* v = values + 4 * slot;
        return {v[0], v[1], v[2], v[3]};
    }
};

// Consecutive components of one vec4, written together: `slot = {a, b}`.
template <std::size_t Count>
struct SlotComponents {
    float* first;
    void operator=(const std::array<float, Count>& components) const
    {
        std::copy(components.begin(), components.end(), first);
    }
};

// Where a GLSL swizzle of consecutive components ("x", "yz", "xyzw", ...) starts in its vec4;
// npos for any other swizzle.
constexpr std::size_t swizzleStart(std::string_view swizzle)
{
    return std::string_view("xyzw").find(swizzle);
}

// Where a slot starts among its block's values: vec4 `Index`, `Count` components from `Start`.
template <int Index, std::size_t Start, std::size_t Count>
constexpr std::size_t slotStart()
{
    static_assert(Index >= 0 && Index < UniformBlock::Vectors, "a slot's vec4 lies outside the block");
    static_assert(Start != std::string_view::npos && Count > 0, "a slot names one or more consecutive components");
    return 4 * Index + Start;
}

// A slot to write: a float, or SlotComponents for more than one component.
template <int Index, std::size_t Start, std::size_t Count>
decltype(auto) slotOf(UniformBlock& block)
{
    float* first = block.values + slotStart<Index, Start, Count>();
    if constexpr (Count == 1)
        return *first;
    else
        return SlotComponents<Count>{first};
}

// A slot to read: a float, or an array for more than one component.
template <int Index, std::size_t Start, std::size_t Count>
auto slotOf(const UniformBlock& block)
{
    const float* first = block.values + slotStart<Index, Start, Count>();
    if constexpr (Count == 1) {
        return *first;
    } else {
        std::array<float, Count> components{};
        std::copy(first, first + Count, components.begin());
        return components;
    }
}

// A scene's slot list is a macro SCENEn_SLOTS(fpar, screenPar) of rows fpar(name, vec4, swizzle)
// for what the scene program reads and screenPar(name, vec4, swizzle) for the post program. The
// build reads the same rows to put `#define name block[vec4].swizzle` ahead of each program; here
// they become one member function per row, so that the update writes `f.camYaw() = s.camYaw`.
#define ORBIDANE_SLOT(name, index, swizzle)                                                                            \
    decltype(auto) name()                                                                                              \
    {                                                                                                                  \
        return slotOf<index, swizzleStart(#swizzle), sizeof(#swizzle) - 1>(*this);                                     \
    }                                                                                                                  \
    auto name() const                                                                                                  \
    {                                                                                                                  \
        return slotOf<index, swizzleStart(#swizzle), sizeof(#swizzle) - 1>(*this);                                     \
    }
#define ORBIDANE_OTHER_BLOCK_SLOT(name, index, swizzle)

// The scene's two block types, Fpar and ScreenPar, with the rows of `slots` as member functions.
#define ORBIDANE_SLOT_BLOCKS(slots)                                                                                    \
    struct Fpar : UniformBlock {                                                                                       \
        slots(ORBIDANE_SLOT, ORBIDANE_OTHER_BLOCK_SLOT)                                                                \
    };                                                                                                                 \
    struct ScreenPar : UniformBlock {                                                                                  \
        slots(ORBIDANE_OTHER_BLOCK_SLOT, ORBIDANE_SLOT)                                                                \
    }
