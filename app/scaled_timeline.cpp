#include "app/scaled_timeline.h"

#include "render/gentle_frame.h"
#include "render/scaled_frame.h"
#include "scenes/timeline.h"

ScaledTimeline::ScaledTimeline(ScaleSetting setting, Timeline& timeline, bool gentle)
    : setting_(setting), timeline_(timeline), frame_(timeline.sceneTarget()), automatic_(SceneCount)
{
    if (gentle)
        gentle_.emplace();
}

void ScaledTimeline::render(float t, ViewSize window)
{
    scene_ = sceneAt(t);
    if (!setting_.automatic)
        scale_ = setting_.fixed;
    else if (scene_ >= 0)
        scale_ = automatic_.enter(scene_);
    drawn_ = scaledViewSize(window, scale_);
    frame_.draw(window, drawn_, setting_.stretch,
                [&](const PassTargets& targets) { timeline_.render(t, drawn_, targets); });
    if (gentle_)
        gentle_->limit(window, t);
}

void ScaledTimeline::redraw(float t, ViewSize window)
{
    // A picture held before any frame was rendered has no size of its own yet.
    const ViewSize view = drawn_.width > 0 ? drawn_ : scaledViewSize(window, scale_);
    frame_.draw(window, view, setting_.stretch, [&](const PassTargets& targets) { timeline_.redraw(t, targets); });
    // At the same time the limit holds the picture shown, also one caught halfway through a change.
    if (gentle_)
        gentle_->limit(window, t);
}

void ScaledTimeline::frameTook(double seconds)
{
    if (setting_.automatic && scene_ >= 0)
        automatic_.frameTook(seconds);
}
