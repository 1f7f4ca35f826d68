// Scene 6's uniform slots, the one place they are named: rows (name, vec4, components) of fpar,
// which the scene program reads, and of screenPar, which the post program reads; uniform_block.h
// says how the C++ and the GLSL use them. The rows not read carry the tunnel flight's load-time
// fold and camera.
#pragma once

// clang-format off
#define SCENE6_SLOTS(fpar, screenPar)              \
    fpar(foldOffset, 0, xyz)        /* not read */ \
    fpar(camPitch, 1, y)            /* not read */ \
    fpar(focalLength, 1, w)         /* not read */ \
    fpar(foldAngleX, 2, x)          /* not read */ \
    fpar(foldAngleY, 2, y)          /* not read */ \
    fpar(foldAngleZ, 2, z)          /* not read */ \
    fpar(windowSize, 3, xy)                        \
    fpar(clock, 3, w)                              \
    fpar(camPosition, 4, xyz)       /* not read */ \
    screenPar(dispersion, 2, y)                    \
    screenPar(windowSize, 3, xy)                   \
    screenPar(fade, 3, w)
// clang-format on
