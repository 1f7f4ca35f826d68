// The timeline: which scene draws at demo time t, and the loading of all scenes.
#pragma once
#include <string>
#include <vector>

#include "picture_decoding.h"
#include "program.h"
#include "scene.h"

constexpr int SceneCount = 9;
constexpr float TimelineEnd = 500.0f;

// Scenes in play order (index 0 is the opening scene).
extern const SceneDefinition* const playOrder[SceneCount];
// Window ends in play order: each window ends where the next scene starts, the last at
// TimelineEnd.
extern const float sceneEnds[SceneCount];

extern RenderTarget sceneTarget;

// Play-order index of the scene whose window holds t, or -1 from 500 s on.
int sceneAt(float t);

// Frame delta: t minus the previous call's t; the first call gets its whole t.
class FrameClock {
public:
    float advance(float t)
    {
        const float dt = t - previous_;
        previous_ = t;
        return dt;
    }

private:
    float previous_ = 0.0f;
};

// Builds every scene while the loading screen advances, then creates the render target.
// 1 on success, 0 at the first scene that fails.
int initScenes();
// Updates and draws the active scene.
void renderTimeline(float t);
// Updates the active scene without drawing: reaching a start time as a steady run would.
void stepTimeline(float t);

// For drawing only part of the timeline (the capture tool), instead of initScenes: creates the
// render target and no scene. 1 on success, 0 without the GL entry points.
int initTimelineTarget();
// Initialises the scene whose window holds t the first time it is asked, exactly as initScenes
// does (programs, then pictures with the same flags and messages). 1 when that scene can draw or
// none is there, 0 when its build failed.
int initSceneAt(float t);

// Demo time at which the window of play-order scene `index` opens.
float sceneStart(int index);
// Puts every scene back to its load-time state and the frame clock to 0, then updates every frame
// a steady run at `fps` draws before t (times j / fps, j = 1, 2, ...), so that the next frame, at
// t, shows what such a run shows there. Works from any earlier state: a seek back included.
void stepTimelineTo(double t, double fps);
// Draws the active scene again as it was last updated, without updating it: a held picture.
void redrawTimeline(float t);
// The pictures every scene loads, in loading order, as the scenes name them.
std::vector<PictureRequest> scenePictures();
