// Scene 1's uniform slots, the one place they are named: rows (name, vec4, components) of fpar,
// which the scene program reads, and of screenPar, which the post program reads; uniform_block.h
// says how the C++ and the GLSL use them.
#pragma once

// clang-format off
#define SCENE1_SLOTS(fpar, screenPar)                             \
    fpar(slowWave, 0, x)            /* not read */                \
    fpar(wave, 0, y)                /* not read */                \
    fpar(windowSize, 3, xy)                                       \
    fpar(clock, 3, w)               /* not read */                \
    fpar(camPosition, 4, xyz)       /* not read */                \
    screenPar(rayAmount, 0, z)                                    \
    screenPar(mosaicAmount, 2, x)                                 \
    screenPar(windowSize, 3, xy)                                  \
    screenPar(clock, 3, w)          /* not read */                \
    screenPar(blockSize, 4, xy)     /* the mosaic's, in pixels */ \
    screenPar(rayDecay, 4, z)                                     \
    screenPar(brightness, 4, w)
// clang-format on
