// The timeline: which scene draws at demo time t, and the loading of all scenes.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "render/load_times.h"
#include "render/picture_decoding.h"
#include "render/scene.h"

constexpr int SceneCount = 9;
constexpr float TimelineEnd = 500.0f;
// The run ends here: after the last scene the picture stays black while the music plays out.
constexpr float RunEnd = 600.0f;

// Scenes in play order (index 0 is the opening scene).
extern const SceneDefinition* const playOrder[SceneCount];
// Play-order scene `index` as a run holds it, at its load-time state.
std::unique_ptr<Scene> makeScene(int index);
// Window ends in play order: each window ends where the next scene starts, the last at
// TimelineEnd.
extern const float sceneEnds[SceneCount];

// Play-order index of the scene whose window holds t, or -1 from 500 s on.
int sceneAt(float t);
// Demo time at which the window of play-order scene `index` opens.
float sceneStart(int index);

// What loading a scene needs to know.
struct SceneLoading {
    bool lowQuality;
    LoadTimes& times;
    PicturesAhead* ahead = nullptr;        // what the run made ahead, if anything
    PictureFailureReport pictureFailed{};  // where a picture's failure goes besides standard output
};

// The pictures every scene loads, in loading order, as the scenes name them.
std::vector<PictureRequest> scenePictures();

// The nine scenes of one run, each with its state and GL objects, the target their scene passes
// draw into and the frame clock that plays them: the run owns one, so every run starts from the
// scenes' load-time state.
class Timeline {
public:
    Timeline();

    // Initialises the `k`-th scene of the loading order (k from 0 to SceneCount - 1): its
    // programs, then its pictures. False when its build failed.
    bool initialiseSceneInLoadingOrder(int k, const SceneLoading& loading);
    // For drawing only part of the timeline (the capture tool): initialises the scene whose window
    // holds t the first time it is asked, exactly as the loading does. True when that scene can
    // draw or none is there, false when its build failed.
    bool initialiseSceneAt(float t, const SceneLoading& loading);

    // Makes the target the scene passes draw into at the window's size, at that size (the window's
    // once loading is done); false when the GL cannot.
    bool createSceneTarget(ViewSize size);
    // Empty until createSceneTarget.
    const RenderTarget& sceneTarget() const { return sceneTarget_; }

    // Updates and draws the active scene for a window of the given size into `targets`.
    void render(float t, ViewSize view, const PassTargets& targets);
    // Puts every scene back to its load-time state and the frame clock to 0, then updates every
    // frame a steady run at `fps` draws before t (times j / fps, j = 1, 2, ...), so that the next
    // frame, at t, shows what such a run shows there. Works from any earlier state: a seek back
    // included.
    void stepTo(double t, double fps);
    // Draws the active scene again as it was last updated, without updating it: a held picture.
    void redraw(float t, const PassTargets& targets);

    // Play-order scene `index`.
    Scene& scene(int index) { return *scenes_[static_cast<size_t>(index)]; }

private:
    std::array<std::unique_ptr<Scene>, SceneCount> scenes_;
    FrameClock frameClock_;
    RenderTarget sceneTarget_;
    std::array<bool, SceneCount> initialisedAlone_ = {};
};
