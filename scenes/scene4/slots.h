// Scene 4's uniform slots, the one place they are named: rows (name, vec4, components) of fpar,
// which the scene program reads, and of screenPar, which the post program reads; uniform_block.h
// says how the C++ and the GLSL use them.
#pragma once

// clang-format off
#define SCENE4_SLOTS(fpar, screenPar)              \
    fpar(imageMix, 0, x)                           \
    fpar(imageOffset, 0, y)                        \
    fpar(fade, 0, z)                               \
    fpar(windowSize, 3, xy)                        \
    fpar(clock, 3, w)                              \
    screenPar(rayAmount, 0, z)                     \
    screenPar(windowSize, 3, xy)                   \
    screenPar(clock, 3, w)          /* not read */
// clang-format on
