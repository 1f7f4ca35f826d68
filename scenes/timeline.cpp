/*
 * Maps demo time to a scene through sceneEnds and runs the scenes through loading, live rendering,
 * seeking and redrawing. The constructor only makes the scene objects; their programs and pictures
 * come from the initialise methods, which have to run before drawing. render takes its time step
 * from the same frame clock that stepTo resets and moves forward.
 */
#include "scenes/timeline.h"

#include <cmath>

namespace {

// Scenes are initialised in this order (play-order indices), not in play order.
constexpr int InitialisationOrder[SceneCount] = {2, 0, 1, 3, 4, 5, 6, 7, 8};

}  // namespace

int sceneAt(float t)
{
    // The first end above t wins, so a window includes its start but not its end: t = 287 gives
    // index 8, and t = 500 passes every test and gives -1.
    for (int i = 0; i < SceneCount; ++i)
        if (t < sceneEnds[i])
            return i;
    return -1;
}

float sceneStart(int index)
{
    return index > 0 ? sceneEnds[index - 1] : 0.0f;
}

Timeline::Timeline()
{
    for (int i = 0; i < SceneCount; ++i)
        scenes_[static_cast<size_t>(i)] = makeScene(i);
}

bool Timeline::initialiseSceneInLoadingOrder(int k, const SceneLoading& loading)
{
    return initialiseScene(scene(InitialisationOrder[k]), loading.lowQuality, loading.times, loading.ahead,
                           loading.pictureFailed);
}

std::vector<PictureRequest> scenePictures()
{
    std::vector<PictureRequest> pictures;
    // Same order as initialiseSceneInLoadingOrder, so the pictures of play-order scene 2 come
    // first.
    for (int index : InitialisationOrder)
        for (int i = 0; i < playOrder[index]->textureCount; ++i)
            pictures.push_back({playOrder[index]->textures[i].path, playOrder[index]->textures[i].flip == 1,
                                playOrder[index]->textures[i].mipmap == 1});
    return pictures;
}

bool Timeline::initialiseSceneAt(float t, const SceneLoading& loading)
{
    const int index = sceneAt(t);
    if (index < 0 || initialisedAlone_[static_cast<size_t>(index)])
        return true;
    // The demo loads its pictures with unit 0 active; frames drawn since may have left another.
    gl::activeTexture(GL_TEXTURE0);
    if (!initialiseScene(scene(index), loading.lowQuality, loading.times, loading.ahead, loading.pictureFailed))
        return false;
    // Set only after success, so a scene whose build failed is tried again on the next call.
    initialisedAlone_[static_cast<size_t>(index)] = true;
    return true;
}

bool Timeline::createSceneTarget(ViewSize size)
{
    sceneTarget_ = ::createSceneTarget(size);
    return sceneTarget_.colorTexture != 0;
}

void Timeline::render(float t, ViewSize view, const PassTargets& targets)
{
    // Advanced before the scene is looked up, so the clock follows t even where no scene draws.
    const float dt = frameClock_.advance(t);
    const int index = sceneAt(t);
    if (index >= 0)
        renderScene(scene(index), t, dt, view, targets);
}

void Timeline::stepTo(double t, double fps)
{
    for (const std::unique_ptr<Scene>& scene : scenes_)
        scene->reset();
    frameClock_ = FrameClock();
    // Rounding up leaves the frame at t itself to render: t = 2 at 60 fps gives 120, so frames 1
    // to 119 are stepped here.
    const long firstFrame = static_cast<long>(std::ceil(t * fps));
    // Scene by scene, each stepping the frames of its window in one call.
    for (long j = 1; j < firstFrame;) {
        const float frameT = static_cast<float>(j / fps);
        const int index = sceneAt(frameT);
        if (index < 0) {
            frameClock_.advance(frameT);
            ++j;
        } else {
            // The loop goes on from the frame number returned, which must be past j for it to end.
            j = scene(index).stepFrames(j, firstFrame, fps, sceneEnds[index], frameClock_);
        }
    }
}

void Timeline::redraw(float t, const PassTargets& targets)
{
    const int index = sceneAt(t);
    if (index >= 0)
        scene(index).draw(targets);
}
