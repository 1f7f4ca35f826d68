// Scene 3's uniform slots, the one place they are named: rows (name, vec4, components) of fpar,
// which the scene program reads, and of screenPar, which the post program reads; uniform_block.h
// says how the C++ and the GLSL use them.
#pragma once

// clang-format off
#define SCENE3_SLOTS(fpar, screenPar) \
    fpar(fractalGain, 0, x)           \
    fpar(imageMix, 0, y)              \
    fpar(imageZoom, 0, z)             \
    fpar(logoGain, 0, w)              \
    fpar(logoAlpha, 1, x)             \
    fpar(imageSwap, 1, y)             \
    fpar(windowSize, 3, xy)           \
    fpar(clock, 3, w)                 \
    screenPar(rayAmount, 0, z)        \
    screenPar(dispersion, 2, y)       \
    screenPar(windowSize, 3, xy)      \
    screenPar(brightness, 3, z)       \
    screenPar(rayDecay, 3, w)
// clang-format on
