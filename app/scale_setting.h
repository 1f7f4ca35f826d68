// The size the frames are drawn at: a fixed fraction of the window's (1: the window's own), or
// per scene what holds the frame rate; and how a frame drawn below the window's size is stretched.
#pragma once
#include "render/upscale.h"

struct ScaleSetting {
    bool automatic = false;
    float fixed = 1.0f;  // MinRenderScale to 1
    StretchFilter stretch = StretchFilter::Linear;
};
