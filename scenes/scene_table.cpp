#include "scenes/scene1/scene1.h"
#include "scenes/scene2/scene2.h"
#include "scenes/scene3/scene3.h"
#include "scenes/scene4/scene4.h"
#include "scenes/scene5/scene5.h"
#include "scenes/scene6/scene6.h"
#include "scenes/scene7/scene7.h"
#include "scenes/scene8/scene8.h"
#include "scenes/scene9/scene9.h"
#include "scenes/timeline.h"

const SceneDefinition* const playOrder[SceneCount] = {
    &scene1::definition, &scene2::definition, &scene3::definition, &scene4::definition, &scene5::definition,
    &scene6::definition, &scene7::definition, &scene8::definition, &scene9::definition,
};

namespace {

constexpr std::unique_ptr<Scene> (*makers[SceneCount])() = {
    scene1::make, scene2::make, scene3::make, scene4::make, scene5::make,
    scene6::make, scene7::make, scene8::make, scene9::make,
};

constexpr float Ends[SceneCount] = {
    scene2::Start, scene3::Start, scene4::Start, scene5::Start, scene6::Start,
    scene7::Start, scene8::Start, scene9::Start, TimelineEnd,
};

constexpr bool ascending(const float (&times)[SceneCount])
{
    for (int i = 1; i < SceneCount; ++i)
        if (!(times[i - 1] < times[i]))
            return false;
    return times[0] > 0.0f;
}
static_assert(ascending(Ends), "every scene starts after the one before it and ends before the timeline does");

}  // namespace

const float sceneEnds[SceneCount] = {Ends[0], Ends[1], Ends[2], Ends[3], Ends[4], Ends[5], Ends[6], Ends[7], Ends[8]};

std::unique_ptr<Scene> makeScene(int index)
{
    return makers[index]();
}
