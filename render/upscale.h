// The stretch of a picture drawn below the window's size over the window: edge-adaptive
// (render/glsl/upscale.frag), or plain linear filtering to compare it with.
#pragma once
#include "render/gl.h"
#include "render/scene.h"

enum class StretchFilter { Linear, EdgeAdaptive };

// Draws the texture bound to texture unit `unit`, `source` texels in size, over the whole
// viewport with the edge-adaptive filter (its program made on first use). The texture's own
// filtering is left as it was.
void drawUpscaled(int unit, ViewSize source, GLuint cornerBuffer);
