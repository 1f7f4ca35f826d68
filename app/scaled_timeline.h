// The timeline drawn at the render scale the command line chose: fixed, or per scene what the
// frame times call for.
#pragma once
#include <optional>

#include "app/auto_scale.h"
#include "app/scale_setting.h"
#include "render/gentle_frame.h"
#include "render/scaled_frame.h"
#include "render/scene.h"
#include "scenes/timeline.h"

class ScaledTimeline {
public:
    // Draws `timeline`'s scenes, which the caller keeps, its scene target made; with `gentle`,
    // each frame's change is limited as render/gentle_frame.h says.
    ScaledTimeline(ScaleSetting setting, Timeline& timeline, bool gentle);

    // Updates and draws the scene at t for a window of the given size.
    void render(float t, ViewSize window);
    // Draws the scene at t again as it was last updated (a held picture): at the size it was drawn
    // at, which the scene's blocks still carry, over the window as it is now.
    void redraw(float t, ViewSize window);
    // The frame rendered last took `seconds`, from its start to the next frame's start; only
    // frames played one after another are measured (no pause or seek between).
    void frameTook(double seconds);

    // The scale the last frame was drawn at.
    float scale() const { return scale_; }
    // False while the automatic scale is still finding the last frame's scene's own.
    bool settled() const { return !setting_.automatic || scene_ < 0 || automatic_.settled(); }

private:
    ScaleSetting setting_;
    Timeline& timeline_;
    ScaledFrame frame_;
    std::optional<GentleFrame> gentle_;
    AutoScale automatic_;
    float scale_ = 1.0f;
    int scene_ = -1;  // of the last frame rendered; -1: none there
    ViewSize drawn_;  // the size the last frame was rendered at
};
