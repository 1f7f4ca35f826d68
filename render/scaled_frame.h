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

// The two targets of the frames drawn below the window's size.
struct ScaledTargets {
    RenderTarget scene;
    RenderTarget post;  // linear filtering, for the stretch
};

// The frames one window shows, at its size or below it: the targets and programs they need, made
// the first time and living as long as the GL context.
class ScaledFrame {
public:
    // Frames at the window's size draw their scene pass into `sceneTarget` (made at the window's
    // size), whose corner buffer every rectangle of a frame is drawn from.
    explicit ScaledFrame(const RenderTarget& sceneTarget) : sceneTarget_(sceneTarget) {}

    // draw(targets) draws one frame's passes into `targets`, with the scenes told `view`. At the
    // window's own size that is all: the targets are the scene target and the window. Below it
    // they are the scaled targets (made the first time, sized to `view` when it changes), drawn
    // with the viewport at `view`, and the picture is then stretched over the window's viewport
    // with `stretch`.
    template <typename Draw>
    void draw(ViewSize window, ViewSize view, StretchFilter stretch, Draw draw)
    {
        draw(begin(window, view));
        finish(window, view, stretch);
    }

    // Both empty until the first frame below the window's size; their textures take the size of
    // the latest such frame.
    const ScaledTargets& targets() const { return targets_; }

private:
    PassTargets begin(ViewSize window, ViewSize view);
    void finish(ViewSize window, ViewSize view, StretchFilter stretch);
    void prepareTargets(ViewSize view);

    const RenderTarget sceneTarget_;
    bool made_ = false;
    ScaledTargets targets_;
    ViewSize targetSize_;
    GLuint stretchProgram_ = 0;
    GLuint upscaleProgram_ = 0;  // made at the first edge-adaptive stretch
    GLint windowViewport_[4] = {};
};
