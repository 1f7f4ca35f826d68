#include "benchmark.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <string>

#include "platform.h"
#include "player.h"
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

void printRow(std::FILE* out, const char* name, const FrameStats& stats)
{
    std::fprintf(out, "%5s %7d %10.2f %8.2f %8.1f\n", name, stats.frames, stats.medianMs, stats.p95Ms,
                 stats.framesPerSecond);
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

bool runBenchmark(std::FILE* out, DemoWindow& window, const DemoSettings& settings)
{
    const int frames = static_cast<int>(SecondsPerScene * StepsPerSecond);
    std::vector<FrameStats> scenes;
    std::vector<double> all;
    for (int scene = 0; scene < SceneCount; ++scene) {
        const float from = benchmarkStart(scene);
        stepPresentationTo(from);
        std::vector<double> times;
        Clock::time_point previous = Clock::now();
        for (int k = 0; k < frames; ++k) {
            if (!answerEvents(window))
                return false;
            renderTimeline(static_cast<float>(from + k / StepsPerSecond), window.size());
            platform::swapBuffers();
            const Clock::time_point now = Clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(now - previous).count());
            previous = now;
        }
        all.insert(all.end(), times.begin(), times.end());
        scenes.push_back(frameStats(times));
    }

    std::fprintf(out, "Orbidane benchmark: %d x %d, %s, %s quality, %.0f s of every scene at a %.0f Hz step\n",
                 window.size().width, window.size().height, settings.fullscreen ? "fullscreen" : "windowed",
                 settings.lowQuality ? "low" : "high", SecondsPerScene, StepsPerSecond);
    std::fprintf(out, "%5s %7s %10s %8s %8s\n", "scene", "frames", "median ms", "p95 ms", "fps");
    for (int scene = 0; scene < SceneCount; ++scene)
        printRow(out, std::to_string(scene + 1).c_str(), scenes[scene]);
    const FrameStats overall = frameStats(all);
    printRow(out, "all", overall);
    const auto slowest = std::min_element(scenes.begin(), scenes.end(), [](const FrameStats& a, const FrameStats& b) {
        return a.framesPerSecond < b.framesPerSecond;
    });
    std::fprintf(out, "Overall %.1f fps; slowest scene %d at %.1f fps.\n", overall.framesPerSecond,
                 static_cast<int>(slowest - scenes.begin()) + 1, slowest->framesPerSecond);
    std::fflush(out);
    return true;
}
