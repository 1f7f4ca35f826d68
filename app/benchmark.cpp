#include "benchmark.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>

#include "platform.h"
#include "player.h"
#include "scaled_frame.h"
#include "scaled_timeline.h"
#include "timeline.h"

namespace {

constexpr double StepsPerSecond = 60.0;
constexpr double SecondsPerScene = 2.0;

using Clock = std::chrono::steady_clock;

double nearestRank(const std::vector<double>& sorted, double fraction)
{
    const size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// False when the user wants out.
bool answerEvents(DemoWindow& window)
{
    bool goOn = true;
    platform::Event event;
    while (platform::pollEvent(event))
        goOn = window.handle(event) && goOn;
    return goOn;
}

// The middle seconds of the scene's window, where it has long settled in.
float benchmarkStart(int scene)
{
    const double length = sceneEnds[scene] - sceneStart(scene);
    return static_cast<float>(sceneStart(scene) + (length - SecondsPerScene) / 2.0);
}

// Frames measured at one scale setting, scene after scene.
struct Measured {
    std::vector<FrameStats> scenes;
    std::vector<float> scales;  // each scene's at its last frame
    std::vector<double> all;    // every frame's time in milliseconds
};

// Plays the benchmark seconds of play-order scene `scene` from their start, every frame drawn and
// swapped, into `times` (milliseconds); false when the user wants out.
bool playScene(int scene, DemoWindow& window, ScaledTimeline& timeline, std::vector<double>& times)
{
    const int frames = static_cast<int>(SecondsPerScene * StepsPerSecond);
    const float from = benchmarkStart(scene);
    stepPresentationTo(from);
    times.clear();
    Clock::time_point previous = Clock::now();
    for (int k = 0; k < frames; ++k) {
        if (!answerEvents(window))
            return false;
        timeline.render(static_cast<float>(from + k / StepsPerSecond), window.size());
        platform::swapBuffers();
        const Clock::time_point now = Clock::now();
        const std::chrono::duration<double> took = now - previous;
        timeline.frameTook(took.count());
        times.push_back(1000.0 * took.count());
        previous = now;
    }
    return true;
}

// Measures a scene's benchmark seconds and adds them to `measured`. The automatic scale first
// plays them over and over until it holds, as it does early in a scene of the run; false when the
// user wants out.
bool measureScene(int scene, DemoWindow& window, ScaledTimeline& timeline, bool settleFirst, Measured& measured)
{
    std::vector<double> times;
    if (settleFirst) {
        do {
            if (!playScene(scene, window, timeline, times))
                return false;
        } while (!timeline.settled());
    }
    if (!playScene(scene, window, timeline, times))
        return false;
    measured.all.insert(measured.all.end(), times.begin(), times.end());
    measured.scenes.push_back(frameStats(times));
    measured.scales.push_back(timeline.scale());
    return true;
}

struct Row {
    std::string name;
    FrameStats stats;
    std::optional<float> settled = {};      // the scale the scene settled on (automatic scale)
    std::optional<FrameStats> atFull = {};  // the same frames at scale 1 (a fixed scale below 1)
};

void printRow(std::FILE* out, const Row& row)
{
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
    const double total = std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0);
    stats.framesPerSecond = total > 0.0 ? 1000.0 * stats.frames / total : 0.0;
    return stats;
}

bool runBenchmark(std::FILE* out, DemoWindow& window, const DemoSettings& settings, ScaleSetting scale)
{
    ScaledTimeline timeline(scale, false);
    Measured measured;
    // Below a fixed scale every scene also plays at 1 just before, so that the gain is measured
    // under the same load of the machine.
    const bool compare = !scale.automatic && scale.fixed < 1.0f;
    ScaledTimeline fullTimeline(ScaleSetting{}, false);
    Measured full;
    for (int scene = 0; scene < SceneCount; ++scene) {
        if (compare && !measureScene(scene, window, fullTimeline, false, full))
            return false;
        if (!measureScene(scene, window, timeline, scale.automatic, measured))
            return false;
    }

    std::vector<Row> rows;
    for (int scene = 0; scene < SceneCount; ++scene) {
        Row& row = rows.emplace_back(Row{std::to_string(scene + 1), measured.scenes[scene]});
        if (scale.automatic)
            row.settled = measured.scales[scene];
        if (compare)
            row.atFull = full.scenes[scene];
    }
    const Row& slowest = *std::min_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.stats.framesPerSecond < b.stats.framesPerSecond;
    });
    Row all{"all", frameStats(measured.all)};
    if (compare)
        all.atFull = frameStats(full.all);

    std::fprintf(out, "Orbidane benchmark: %d x %d, %s, %s quality%s, %.0f s of every scene at a %.0f Hz step\n",
                 window.size().width, window.size().height, settings.fullscreen ? "fullscreen" : "windowed",
                 settings.lowQuality ? "low" : "high", describe(scale, window.size()).c_str(), SecondsPerScene,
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
    return true;
}
