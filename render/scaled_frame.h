// Frames drawn at a fraction of the window's size: both passes draw into targets of the smaller
// size, then one more pass stretches the picture over the whole window with the chosen filter
// (upscale.h).
// Fewer pixels is what makes the demo watchable on a software renderer.
#pragma once
#include "render/scene.h"
#include "render/upscale.h"

// The smallest scale a frame may be drawn at: below it the picture is mostly blur.
constexpr float MinRenderScale = 0.1f;

// The size the passes draw at for `scale` of the window: each side rounded, at least one pixel.
// A scale of 1 gives the window's size itself.
ViewSize scaledViewSize(ViewSize window, float scale);

// The two targets of the frames drawn below the window's size; both empty until the first such
// frame. Their textures take the size of the latest such frame.
struct ScaledTargets {
    RenderTarget scene;
    RenderTarget post;  // linear filtering, for the stretch
};
const ScaledTargets& scaledTargets();

// draw() draws one frame for the window, with the scenes told `view`. At the window's own size
// that is all: the passes draw as they always do. Below it they draw into the scaled targets
// (made the first time, sized to `view` when it changes) with the viewport at `view`, and the
// picture is then stretched over the window's viewport.
void beginFrameAt(ViewSize window, ViewSize view);
void finishFrameAt(ViewSize window, ViewSize view, StretchFilter stretch);
template <typename Draw>
void drawFrameAt(ViewSize window, ViewSize view, StretchFilter stretch, Draw draw)
{
    beginFrameAt(window, view);
    draw();
    finishFrameAt(window, view, stretch);
}
