// The shared visual identity of every picture: one palette (night indigo,
// dusk violet and rose, amber and gold light, a teal accent for shadows and
// water), one light (a low warm sun from the upper left) and one finish
// (filmic tone curve, gentle vignette).
#pragma once

#include "tools/assetgen/vec.h"

namespace assetgen::look {

// Key colours, linear light.
extern const Vec3 kNight;
extern const Vec3 kIndigo;
extern const Vec3 kViolet;
extern const Vec3 kRose;
extern const Vec3 kCoral;
extern const Vec3 kAmber;
extern const Vec3 kGold;
extern const Vec3 kCream;
extern const Vec3 kTeal;

// The palette as one ramp, t in [0, 1]: night, indigo, violet, rose, coral,
// amber, gold, cream.
Vec3 ramp(float t);

// Direction towards the sun in a right-handed world with y up and the camera
// looking down −z: low, to the left and a little behind the picture plane.
Vec3 sunDirection();

// Sky radiance for a view direction under a sun direction: indigo zenith,
// violet to amber horizon glow around the sun, a bright disc.
Vec3 duskSky(Vec3 dir, Vec3 sun, float sunDisc = 1.0f);

// Colour of distant haze in a direction: the horizon's dusk tones with the
// sun's warmth on its side, without the bright core of the sky.
Vec3 duskHaze(Vec3 dir, Vec3 sun);

// Linear HDR to display [0, 1]: exposure, ACES-like shoulder, sRGB curve.
Vec3 filmic(Vec3 linear, float exposure = 1.0f);

// Darkening towards the corners; u, v in [0, 1].
float vignette(float u, float v, float strength = 0.35f);

}  // namespace assetgen::look
