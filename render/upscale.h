// The stretch of a picture drawn below the window's size over the window: edge-adaptive
// (render/glsl/upscale.frag), or plain linear filtering to compare it with.
#pragma once
#include "render/gl.h"
#include "render/scene.h"

enum class StretchFilter { Linear, EdgeAdaptive };

// The edge-adaptive filter's program.
GLuint buildUpscaleProgram();

// Draws the texture bound to texture unit `unit`, `source` texels in size, over the whole
// viewport with the edge-adaptive filter (`upscaleProgram`, from buildUpscaleProgram). The
// texture's own filtering is left as it was.
void drawUpscaled(GLuint upscaleProgram, int unit, ViewSize source, GLuint cornerBuffer);
