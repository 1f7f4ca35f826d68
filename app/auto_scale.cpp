#include "app/auto_scale.h"

#include <algorithm>
#include <cmath>

#include "render/scaled_frame.h"

namespace {

constexpr int FullSteps = 20;
const int MinSteps = static_cast<int>(std::lround(MinRenderScale * FullSteps));
constexpr double TargetFrameSeconds = 1.0 / AutoScale::TargetFramesPerSecond;
// A new scale is chosen to reach 10 % above the target: the measured median varies, and the time
// does not fall quite as fast as the pixel count. Between the two the scale stays put.
constexpr double AimFrameSeconds = TargetFrameSeconds / 1.1;
// A decision wants about a second of frames, and three at least so that one slow frame (a shader
// the driver compiles on first use, a changed target) is not the median.
constexpr double MeasureSeconds = 1.0;
constexpr size_t MinFrames = 3;

double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

AutoScale::AutoScale(int scenes) : scenes_(static_cast<size_t>(scenes), Scene{FullSteps, FullSteps}) {}

float AutoScale::enter(int scene)
{
    if (scene != current_) {
        current_ = scene;
        frames_.clear();
        measured_ = 0.0;
    }
    return scale();
}

void AutoScale::frameTook(double seconds)
{
    if (scenes_[current_].changes >= MaxChangesPerScene)
        return;
    frames_.push_back(seconds);
    measured_ += seconds;
    if (measured_ >= MeasureSeconds && frames_.size() >= MinFrames) {
        decide();
        frames_.clear();
        measured_ = 0.0;
    }
}

float AutoScale::scale() const
{
    return static_cast<float>(scenes_[current_].steps) / FullSteps;
}

bool AutoScale::settled() const
{
    const Scene& scene = scenes_[current_];
    return scene.held || scene.changes >= MaxChangesPerScene;
}

// The frame time is taken to go with the pixel count, the square of the scale: the scale that
// would meet the aim follows from the median, rounded down to a twentieth.
void AutoScale::decide()
{
    Scene& scene = scenes_[current_];
    const double frame = median(frames_);
    const double ideal = scene.steps * std::sqrt(AimFrameSeconds / frame);
    const int idealSteps = static_cast<int>(std::floor(ideal + 1e-9));
    int next = scene.steps;
    if (frame > TargetFrameSeconds) {
        next = std::max(MinSteps, std::min(idealSteps, scene.steps - 1));
        scene.ceiling = std::min(scene.ceiling, scene.steps - 1);
    } else if (idealSteps > scene.steps) {
        next = std::max(scene.steps, std::min(idealSteps, scene.ceiling));
    }
    scene.held = next == scene.steps;
    if (scene.held)
        return;
    scene.steps = next;
    ++scene.changes;
}
