// The scenes' windows on the timeline in play order, as constants: each ends where the next scene
// starts, the last at TimelineEnd. Read by the run (scene_table.cpp) and, at build time, by the
// page's seek bar (tools/pagesettings).
#pragma once
#include "scenes/scene2/scene2.h"
#include "scenes/scene3/scene3.h"
#include "scenes/scene4/scene4.h"
#include "scenes/scene5/scene5.h"
#include "scenes/scene6/scene6.h"
#include "scenes/scene7/scene7.h"
#include "scenes/scene8/scene8.h"
#include "scenes/scene9/scene9.h"
#include "scenes/timeline.h"

constexpr float SceneWindowEnds[SceneCount] = {
    scene2::Start, scene3::Start, scene4::Start, scene5::Start, scene6::Start,
    scene7::Start, scene8::Start, scene9::Start, TimelineEnd,
};

namespace scene_windows_detail {
constexpr bool ascending(const float (&times)[SceneCount])
{
    for (int i = 1; i < SceneCount; ++i)
        if (!(times[i - 1] < times[i]))
            return false;
    return times[0] > 0.0f;
}
}  // namespace scene_windows_detail
static_assert(scene_windows_detail::ascending(SceneWindowEnds),
              "every scene starts after the one before it and ends before the timeline does");
