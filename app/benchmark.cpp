/*
 * Plays a short stretch of every scene at a fixed step, times the frames and prints a table of the
 * results. frame is called again and again and draws one frame per call; when a pass is full it
 * files the times under the scene and startPass chooses what the next pass plays. report reads
 * those results by scene number, so it may only run once frame has returned false. frameStats
 * turns a list of times into the figures of one row.
 */
#include "app/benchmark.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>

#include "app/player.h"
#include "app/scaled_timeline.h"
#include "platform/platform.h"
#include "render/scaled_frame.h"
#include "scenes/timeline.h"

namespace {

// Demo time advances by 1/60 s per frame however long the frame takes, so a pass is 2 x 60 = 120
// frames on any machine.
constexpr double StepsPerSecond = 60.0;
constexpr double SecondsPerScene = 2.0;

double nearestRank(const std::vector<double>& sorted, double fraction)
{
    // For 120 values, 0.95 gives rank 114, index 113, and 0.5 gives index 59, the lower of the two
    // middle ones. The list must not be empty; frameStats returns before that.
    const size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// The middle seconds of the scene's window, where it has long settled in.
float benchmarkStart(int scene)
{
    // In a scene 30 s long the measured part begins (30 - 2) / 2 = 14 s in and ends at 16 s.
    const double length = sceneEnds[scene] - sceneStart(scene);
    return static_cast<float>(sceneStart(scene) + (length - SecondsPerScene) / 2.0);
}

struct Row {
    std::string name;
    FrameStats stats;
    std::optional<float> settled = {};      // the scale the scene settled on (automatic scale)
    std::optional<FrameStats> atFull = {};  // the same frames at scale 1 (a fixed scale below 1)
};

void printRow(std::FILE* out, const Row& row)
{
    // The widths here must match those of the heading line in report, or the columns drift apart.
    std::fprintf(out, "%5s %7d %10.2f %8.2f %8.1f", row.name.c_str(), row.stats.frames, row.stats.medianMs,
                 row.stats.p95Ms, row.stats.framesPerSecond);
    if (row.settled)
        std::fprintf(out, " %6.2f", *row.settled);
    if (row.atFull)
        std::fprintf(out, " %9.1f %8.2f", row.atFull->framesPerSecond,
                     row.stats.framesPerSecond / row.atFull->framesPerSecond);
    std::fprintf(out, "\n");
}

std::string describe(ScaleSetting scale, ViewSize window)
{
    if (scale.automatic)
        return ", scale auto (each scene measured once it has settled)";
    if (scale.fixed == 1.0f)
        return "";
    const ViewSize drawn = scaledViewSize(window, scale.fixed);
    char text[64];
    std::snprintf(text, sizeof text, ", scale %g (%d x %d)", scale.fixed, drawn.width, drawn.height);
    return text;
}

}  // namespace

FrameStats frameStats(std::vector<double> milliseconds)
{
    FrameStats stats;
    if (milliseconds.empty())
        return stats;
    std::sort(milliseconds.begin(), milliseconds.end());
    stats.frames = static_cast<int>(milliseconds.size());
    stats.medianMs = nearestRank(milliseconds, 0.5);
    stats.p95Ms = nearestRank(milliseconds, 0.95);
    // Slow frames weigh in here as they do not in the median: 10, 10 and 40 ms have a median of 10
    // ms but give 1000 x 3 / 60 = 50 fps.
    const double total = std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0);
    stats.framesPerSecond = total > 0.0 ? 1000.0 * stats.frames / total : 0.0;
    return stats;
}

Benchmark::Benchmark(Timeline& timeline, const DemoSettings& settings, ScaleSetting scale)
    : scenes_(timeline), settings_(settings), scale_(scale), compare_(!scale.automatic && scale.fixed < 1.0f),
      timeline_(scale, timeline, false), fullTimeline_(ScaleSetting{}, timeline, false)
{
    startPass();
}

// A pass measures one scene at one setting: below a fixed scale every scene plays at 1 just
// before, so that the gain is measured under the same load of the machine; the automatic scale
// first plays the scene over and over until it holds, as it does early in a scene of the run.
void Benchmark::startPass()
{
    // With a comparison this flips on each call: the first pass of a scene is at full scale, the
    // second at the fixed one. Without it atFull_ stays false.
    atFull_ = compare_ && !atFull_;
    settling_ = !atFull_ && scale_.automatic;
}

bool Benchmark::frame(ViewSize window)
{
    ScaledTimeline& timeline = atFull_ ? fullTimeline_ : timeline_;
    const float from = benchmarkStart(scene_);
    // The clock is read after the step to the scene's start, so that catching up does not count
    // towards the first frame.
    if (frame_ == 0) {
        stepPresentationTo(scenes_, from);
        times_.clear();
        previous_ = Clock::now();
    }
    timeline.render(static_cast<float>(from + frame_ / StepsPerSecond), window);
    platform::swapBuffers();
    const Clock::time_point now = Clock::now();
    const std::chrono::duration<double> took = now - previous_;
    timeline.frameTook(took.count());
    times_.push_back(1000.0 * took.count());
    previous_ = now;
    if (++frame_ < static_cast<int>(SecondsPerScene * StepsPerSecond))
        return true;

    // The scene's seconds are played through.
    frame_ = 0;
    // A settling pass leaves scene_ alone and its times are cleared when the next pass begins.
    // Once the scale holds, the same scene is played once more and kept.
    if (settling_) {
        settling_ = !timeline.settled();
        return true;
    }
    Measured& measured = atFull_ ? full_ : measured_;
    measured.all.insert(measured.all.end(), times_.begin(), times_.end());
    measured.scenes.push_back(frameStats(times_));
    measured.scales.push_back(timeline.scale());
    if (!atFull_)
        ++scene_;
    // Comes after the uses of atFull_ above, since it flips the flag for the next pass.
    startPass();
    return scene_ < SceneCount;
}

void Benchmark::report(std::FILE* out, ViewSize window) const
{
    const ScaleSetting scale = scale_;
    const DemoSettings& settings = settings_;
    const bool compare = compare_;
    const Measured& measured = measured_;
    const Measured& full = full_;
    std::vector<Row> rows;
    for (int scene = 0; scene < SceneCount; ++scene) {
        Row& row = rows.emplace_back(Row{std::to_string(scene + 1), measured.scenes[scene]});
        if (scale.automatic)
            row.settled = measured.scales[scene];
        if (compare)
            row.atFull = full.scenes[scene];
    }
    // The reference points into rows, so the totals stay in a row of their own; appending them
    // could move the elements.
    const Row& slowest = *std::min_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.stats.framesPerSecond < b.stats.framesPerSecond;
    });
    // Pooled over the frames, not averaged over the scenes: 120 frames at 60 fps and 120 at 30 fps
    // take 2 + 4 s, which makes 40 fps, not 45.
    Row all{"all", frameStats(measured.all)};
    if (compare)
        all.atFull = frameStats(full.all);

    std::fprintf(out, "Orbidane benchmark: %d x %d, %s, %s quality%s, %.0f s of every scene at a %.0f Hz step\n",
                 window.width, window.height, settings.fullscreen ? "fullscreen" : "windowed",
                 settings.lowQuality ? "low" : "high", describe(scale, window).c_str(), SecondsPerScene,
                 StepsPerSecond);
    std::fprintf(out, "%5s %7s %10s %8s %8s%s%s\n", "scene", "frames", "median ms", "p95 ms", "fps",
                 scale.automatic ? "  scale" : "", compare ? "  fps at 1  speed-up" : "");
    for (const Row& row : rows)
        printRow(out, row);
    printRow(out, all);
    std::fprintf(out, "Overall %.1f fps; slowest scene %s at %.1f fps", all.stats.framesPerSecond, slowest.name.c_str(),
                 slowest.stats.framesPerSecond);
    if (slowest.settled)
        std::fprintf(out, " (scale %.2f)", *slowest.settled);
    if (slowest.atFull)
        std::fprintf(out, ", %.2f times its %.1f fps at scale 1",
                     slowest.stats.framesPerSecond / slowest.atFull->framesPerSecond, slowest.atFull->framesPerSecond);
    std::fprintf(out, ".\n");
    std::fflush(out);
}
