#include "scene1/scene1.h"
#include "scene2/scene2.h"
#include "scene3/scene3.h"
#include "scene4/scene4.h"
#include "scene5/scene5.h"
#include "scene6/scene6.h"
#include "scene7/scene7.h"
#include "scene8/scene8.h"
#include "scene9/scene9.h"
#include "timeline.h"

const SceneDefinition* const playOrder[SceneCount] = {
    &scene1::definition, &scene2::definition, &scene3::definition, &scene4::definition, &scene5::definition,
    &scene6::definition, &scene7::definition, &scene8::definition, &scene9::definition,
};

const float sceneEnds[SceneCount] = {
    scene2::Start, scene3::Start, scene4::Start, scene5::Start, scene6::Start,
    scene7::Start, scene8::Start, scene9::Start, TimelineEnd,
};
