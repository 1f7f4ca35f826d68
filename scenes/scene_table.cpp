/*
 * Ties the nine scenes to their play-order index. Parallel tables give a scene's definition, its
 * factory and the end of its window, so one index must mean the same scene in each of them.
 */
#include "scenes/scene1/scene1.h"
#include "scenes/scene2/scene2.h"
#include "scenes/scene3/scene3.h"
#include "scenes/scene4/scene4.h"
#include "scenes/scene5/scene5.h"
#include "scenes/scene6/scene6.h"
#include "scenes/scene7/scene7.h"
#include "scenes/scene8/scene8.h"
#include "scenes/scene9/scene9.h"
#include "scenes/scene_windows.h"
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

}  // namespace

const float sceneEnds[SceneCount] = {SceneWindowEnds[0], SceneWindowEnds[1], SceneWindowEnds[2],
                                     SceneWindowEnds[3], SceneWindowEnds[4], SceneWindowEnds[5],
                                     SceneWindowEnds[6], SceneWindowEnds[7], SceneWindowEnds[8]};

std::unique_ptr<Scene> makeScene(int index)
{
    // The index is not checked: it must lie from 0 to SceneCount - 1. The caller owns the scene it
    // gets.
    return makers[index]();
}
