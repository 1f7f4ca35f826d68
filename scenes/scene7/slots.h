// Scene 7's uniform slots, the one place they are named: rows (name, vec4, components) of fpar,
// which the scene program reads, and of screenPar, which the post program reads; uniform_block.h
// says how the C++ and the GLSL use them.
#pragma once

// clang-format off
#define SCENE7_SLOTS(fpar, screenPar)              \
    fpar(foldSize, 0, x)                           \
    fpar(camYaw, 1, x)                             \
    fpar(camPitch, 1, y)                           \
    fpar(camRoll, 1, z)                            \
    fpar(focalLength, 1, w)         /* not read */ \
    fpar(cubePosition, 2, xyz)                     \
    fpar(windowSize, 3, xy)                        \
    fpar(clock, 3, w)                              \
    fpar(camPosition, 4, xyz)                      \
    screenPar(greetFade1, 0, x)                    \
    screenPar(greetFade2, 0, y)                    \
    screenPar(greetFade3, 0, z)                    \
    screenPar(dispersion, 2, y)                    \
    screenPar(windowSize, 3, xy)                   \
    screenPar(brightness, 3, w)
// clang-format on
