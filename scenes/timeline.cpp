#include "timeline.h"

#include <cmath>

#include "loading_screen.h"
#include "platform.h"
#include "window.h"

RenderTarget sceneTarget;

namespace {

// Scenes are initialised in this order (play-order indices), not in play order.
constexpr int InitialisationOrder[SceneCount] = {2, 0, 1, 3, 4, 5, 6, 7, 8};

FrameClock frameClock;

int initialise(int playIndex)
{
    return initialiseScene(*playOrder[playIndex]);
}

void createSceneTarget()
{
    sceneTarget.framebuffer = createFramebuffer();
    sceneTarget.colorTexture = createRenderTexture();
}

// Takes at most one pending message and drops it unprocessed, so the system sees the program
// answering during a long load. A quit request is never dropped: it waits for the frame loop.
void discardOneMessage()
{
    platform::Message scratch;
    if (platform::peekMessage(scratch) && scratch.type == platform::MessageType::Quit)
        platform::postQuitMessage();
}

template <typename Action>
void advance(float t, Action action)
{
    const float dt = frameClock.advance(t);
    const int index = sceneAt(t);
    if (index >= 0)
        action(*playOrder[index], t, dt);
}

}  // namespace

int sceneAt(float t)
{
    for (int i = 0; i < SceneCount; ++i)
        if (t < sceneEnds[i])
            return i;
    return -1;
}

int initScenes()
{
    if (!gl::entryPointsAvailable())
        return 0;
    if (!initialise(InitialisationOrder[0]))
        return 0;
    for (int k = 0; k + 1 < SceneCount; ++k) {
        discardOneMessage();
        // Loading stops at a quit request; the caller ends the run as for Escape.
        if (platform::quitRequested())
            return 0;
        drawLoadingScreen(k);
        if (!initialise(InitialisationOrder[k + 1]))
            return 0;
    }
    discardOneMessage();
    if (platform::quitRequested())
        return 0;
    drawLoadingScreen(8);
    // The render target takes the size the window really has now.
    followClientSize();
    createSceneTarget();
    return 1;
}

void renderTimeline(float t)
{
    advance(t, renderScene);
}

void stepTimeline(float t)
{
    advance(t, [](const SceneDefinition& scene, float sceneT, float dt) { scene.update(sceneT, dt); });
}

namespace {

bool initialisedAlone[SceneCount] = {};

}  // namespace

int initTimelineTarget()
{
    if (!gl::entryPointsAvailable())
        return 0;
    createSceneTarget();
    return 1;
}

int initSceneAt(float t)
{
    const int index = sceneAt(t);
    if (index < 0 || initialisedAlone[index])
        return 1;
    // The demo loads its pictures with unit 0 active; frames drawn since may have left another.
    gl::activeTexture(GL_TEXTURE0);
    if (!initialise(index))
        return 0;
    initialisedAlone[index] = true;
    return 1;
}

float sceneStart(int index)
{
    return index > 0 ? sceneEnds[index - 1] : 0.0f;
}

void stepTimelineTo(double t, double fps)
{
    for (const SceneDefinition* scene : playOrder)
        scene->reset();
    frameClock = FrameClock();
    const long firstFrame = static_cast<long>(std::ceil(t * fps));
    for (long j = 1; j < firstFrame; ++j)
        stepTimeline(static_cast<float>(j / fps));
}

void redrawTimeline(float t)
{
    const int index = sceneAt(t);
    if (index >= 0)
        playOrder[index]->draw();
}

std::vector<PictureRequest> scenePictures()
{
    std::vector<PictureRequest> pictures;
    for (int index : InitialisationOrder)
        for (int i = 0; i < playOrder[index]->textureCount; ++i)
            pictures.push_back({playOrder[index]->textures[i].path, playOrder[index]->textures[i].flip == 1,
                                playOrder[index]->textures[i].mipmap == 1});
    return pictures;
}
