// Scene 5's uniform slots, the one place they are named: rows (name, vec4, components) of fpar,
// which the scene program reads, and of screenPar, which the post program reads; uniform_block.h
// says how the C++ and the GLSL use them.
#pragma once

// clang-format off
#define SCENE5_SLOTS(fpar, screenPar)              \
    fpar(yearMix, 0, x)                            \
    fpar(logoMix, 0, y)                            \
    fpar(fade, 0, z)                               \
    fpar(zoom, 0, w)                               \
    fpar(windowSize, 3, xy)                        \
    fpar(clock, 3, w)                              \
    screenPar(splitMix, 1, y)                      \
    screenPar(windowSize, 3, xy)                   \
    screenPar(clock, 3, w)          /* not read */ \
    screenPar(colourSplit, 4, x)
// clang-format on
