// The timeline: which scene draws at demo time t, and the loading of all scenes.
#pragma once
#include <vector>

#include "render/load_times.h"
#include "render/picture_decoding.h"
#include "render/scene.h"

constexpr int SceneCount = 9;
constexpr float TimelineEnd = 500.0f;

// Scenes in play order (index 0 is the opening scene).
extern const SceneDefinition* const playOrder[SceneCount];
// Window ends in play order: each window ends where the next scene starts, the last at
// TimelineEnd.
extern const float sceneEnds[SceneCount];

// Play-order index of the scene whose window holds t, or -1 from 500 s on.
int sceneAt(float t);
// Demo time at which the window of play-order scene `index` opens.
float sceneStart(int index);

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

// What loading a scene needs to know.
struct SceneLoading {
    bool lowQuality;
    LoadTimes& times;
    PicturesAhead* ahead = nullptr;  // what the run made ahead, if anything
};

// Initialises the `k`-th scene of the loading order (k from 0 to SceneCount - 1): its programs,
// then its pictures. False when its build failed.
bool initialiseSceneInLoadingOrder(int k, const SceneLoading& loading);
// The pictures every scene loads, in loading order, as the scenes name them.
std::vector<PictureRequest> scenePictures();

// For drawing only part of the timeline (the capture tool): initialises the scene whose window
// holds t the first time it is asked, exactly as the loading does. True when that scene can draw
// or none is there, false when its build failed.
bool initialiseSceneAt(float t, const SceneLoading& loading);

// Updates and draws the active scene for a window of the given size.
void renderTimeline(float t, ViewSize view);
// Updates the active scene without drawing: reaching a start time as a steady run would.
void stepTimeline(float t);
// Puts every scene back to its load-time state and the frame clock to 0, then updates every frame
// a steady run at `fps` draws before t (times j / fps, j = 1, 2, ...), so that the next frame, at
// t, shows what such a run shows there. Works from any earlier state: a seek back included.
void stepTimelineTo(double t, double fps);
// Draws the active scene again as it was last updated, without updating it: a held picture.
void redrawTimeline(float t);
