// Scene 9's uniform slots, the one place they are named: rows (name, vec4, components) of fpar,
// which the scene program reads, and of screenPar, which the post program reads; uniform_block.h
// says how the C++ and the GLSL use them.
#pragma once

// clang-format off
#define SCENE9_SLOTS(fpar, screenPar)              \
    fpar(fade, 0, x)                               \
    fpar(textFade, 0, y)            /* not read */ \
    fpar(windowSize, 3, xy)                        \
    fpar(clock, 3, w)                              \
    screenPar(windowSize, 3, xy)                   \
    screenPar(textFade, 3, z)                      \
    screenPar(brightness, 3, w)     /* not read */
// clang-format on
