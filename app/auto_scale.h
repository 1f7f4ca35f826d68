// The automatic render scale: per scene, the largest scale (in twentieths) at which the frames
// hold at least 30 per second, found from their measured times. Pure logic, no GL and no clock.
#pragma once
#include <vector>

class AutoScale {
public:
    static constexpr double TargetFramesPerSecond = 30.0;
    // How often the scale of one scene may change in the whole run.
    static constexpr int MaxChangesPerScene = 4;

    // Every scene starts at 1.
    explicit AutoScale(int scenes);

    // The scale for the next frame of `scene` (0 to scenes - 1). A change of scene switches at once
    // to the scale that scene last had.
    float enter(int scene);
    // The frame just drawn, of the current scene at its current scale, took `seconds`. Once about a
    // second of frames is in, their median may move the scale.
    void frameTook(double seconds);

    float scale() const;
    // True once the current scene's latest second of frames kept its scale, or its changes are used
    // up.
    bool settled() const;

private:
    struct Scene {
        int steps;
        int ceiling;  // below every scale found too slow
        int changes = 0;
        bool held = false;  // the latest decision kept the scale
    };

    void decide();

    std::vector<Scene> scenes_;
    int current_ = 0;
    std::vector<double> frames_;  // seconds, since the last decision or change of scene
    double measured_ = 0.0;       // their sum
};
