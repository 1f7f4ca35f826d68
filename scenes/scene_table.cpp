#include "scene1/scene1.h"
#include "timeline.h"

const SceneDefinition* const playOrder[SceneCount] = {
    &scene1::definition,
    nullptr,  // scene 2
    nullptr,  // scene 3
    nullptr,  // scene 4
    nullptr,  // scene 5
    nullptr,  // scene 6
    nullptr,  // scene 7
    nullptr,  // scene 8
    nullptr,  // scene 9
};
