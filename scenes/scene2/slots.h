// Scene 2's uniform slots, the one place they are named: rows (name, vec4, components) of fpar,
// which the scene program reads, and of screenPar, which the post program reads; uniform_block.h
// says how the C++ and the GLSL use them.
#pragma once

// clang-format off
#define SCENE2_SLOTS(fpar, screenPar)                               \
    fpar(foldOffset, 0, xyz)                                        \
    fpar(camYaw, 1, x)                                              \
    fpar(camPitch, 1, y)                                            \
    fpar(focalLength, 1, w)         /* read in high quality only */ \
    fpar(foldAngleX, 2, x)                                          \
    fpar(foldAngleY, 2, y)                                          \
    fpar(foldAngleZ, 2, z)                                          \
    fpar(windowSize, 3, xy)                                         \
    fpar(clock, 3, w)                                               \
    fpar(camPosition, 4, xyz)                                       \
    screenPar(dispersion, 2, y)                                     \
    screenPar(windowSize, 3, xy)                                    \
    screenPar(lensStrength, 3, z)                                   \
    screenPar(brightness, 3, w)
// clang-format on
