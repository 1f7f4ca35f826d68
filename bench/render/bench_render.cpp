// Frame cost on the software renderer at 800 x 450: the opening scene in its three phases, the
// stretch of a frame drawn below that size, the two-pass frame framework with programs that draw
// nothing, and a bare clear.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "render/program.h"
#include "render/scaled_frame.h"
#include "render/scene.h"
#include "render/upscale.h"
#include "scenes/timeline.h"
#include "shell/loading_screen.h"
#include "tests/support/offscreen_gl.h"

namespace {

bool ready = false;
Timeline timeline;
constexpr ViewSize View{800, 450};

bool loadAllScenes()
{
    static LoadTimes times;
    Loading loading(offscreenWindow(), timeline, false, times, nullptr);
    Loading::Status status;
    while ((status = loading.step()) == Loading::Status::Busy) {}
    return status == Loading::Status::Done;
}

void setUp()
{
    if (ready)
        return;
    // The scenes read resources/ relative to the working directory.
    if (chdir(ORBIDANE_SOURCE_DIR) != 0 || !openOffscreenGL(800, 450) || !loadAllScenes()) {
        std::fprintf(stderr, "cannot set up the renderer\n");
        std::exit(1);
    }
    ready = true;
}

// Every scene at the middle of its window, high (low = 0) and low (low = 1) quality. On its
// first visit a scene's envelopes are stepped there from its start at 60 fps, so the frame
// shows what a run shows; the measured frames then repeat that instant.
void BM_SceneFrame(benchmark::State& state)
{
    setUp();
    const int index = static_cast<int>(state.range(1));
    Scene& scene = timeline.scene(index);
    LoadTimes times;
    buildScene(scene, state.range(0) == 1, times);
    static bool stepped[SceneCount] = {};
    const float start = index == 0 ? 0.0f : sceneEnds[index - 1];
    const float middle = (start + sceneEnds[index]) / 2.0f;
    if (!stepped[index]) {
        const float dt = 1.0f / 60.0f;
        for (float t = start + dt; t < middle; t += dt)
            scene.update(t, dt, View);
        stepped[index] = true;
    }
    for (auto _ : state) {
        renderScene(scene, middle, 0.0f, View, {timeline.sceneTarget()});
        glFinish();
    }
}
BENCHMARK(BM_SceneFrame)
    ->ArgsProduct({{0, 1}, benchmark::CreateDenseRange(0, SceneCount - 1, 1)})
    ->ArgNames({"low", "scene"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The opening scene's three phases: 2 s light rays, 12 s plain logo, 17 s mosaic.
void BM_OpeningScenePhase(benchmark::State& state)
{
    setUp();
    const float t = static_cast<float>(state.range(0)) / 10.0f;
    for (auto _ : state) {
        timeline.render(t, View, {timeline.sceneTarget()});
        glFinish();
    }
}
BENCHMARK(BM_OpeningScenePhase)->Arg(20)->Arg(120)->Arg(170)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stretch alone of a frame drawn at a half (scale 50) or a third (33) of 800 x 450 over the
// whole window: linear filtering (edge 0) or the edge-adaptive filter (edge 1), of the picture
// at demo time `at` (scene 1's logo, scene 3's fractal, scene 7's fractal, scene 9's text). The
// frame is drawn once; each stretch after it reads the same picture.
void BM_Stretch(benchmark::State& state)
{
    setUp();
    const StretchFilter stretch = state.range(0) == 1 ? StretchFilter::EdgeAdaptive : StretchFilter::Linear;
    ScaledFrame scaled(timeline.sceneTarget());
    const ViewSize view = scaledViewSize(View, static_cast<float>(state.range(1)) / 100.0f);
    const float t = static_cast<float>(state.range(2));
    timeline.stepTo(t, 60.0);
    // The first stretch also makes its program and the renderer compiles it: not a frame's cost.
    scaled.draw(View, view, stretch, [&](const PassTargets& targets) { timeline.render(t, view, targets); });
    glFinish();
    for (auto _ : state) {
        scaled.draw(View, view, stretch, [](const PassTargets&) {});
        glFinish();
    }
}
BENCHMARK(BM_Stretch)
    ->ArgsProduct({{0, 1}, {50, 33}, {9, 91, 216, 300}})
    ->ArgNames({"edge", "scale", "at"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FrameworkOnly(benchmark::State& state)
{
    setUp();
    ScenePrograms programs;
    programs.scene = buildProgram(sceneVertexSource, "void main() { gl_FragColor = vec4(0.0); }");
    programs.post = buildProgram(postVertexSource, "void main() { gl_FragColor = vec4(0.0); }");
    UniformBlock fpar;
    UniformBlock screenPar;
    for (auto _ : state) {
        // The per-frame writes a scene makes at the least: the window size, in vec4 3 of both blocks.
        for (UniformBlock* block : {&fpar, &screenPar}) {
            (*block)[3].x = static_cast<float>(View.width);
            (*block)[3].y = static_cast<float>(View.height);
        }
        drawScenePasses({timeline.sceneTarget()}, programs, fpar, {}, screenPar, {}, 1.0f);
        glFinish();
    }
}
BENCHMARK(BM_FrameworkOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareClear(benchmark::State& state)
{
    setUp();
    gl::bindFramebuffer(GL_FRAMEBUFFER, 0);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
}
BENCHMARK(BM_BareClear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// A seek: every scene reset and stepped on the 60 Hz grid up to the target (pure CPU).
void BM_SeekTo(benchmark::State& state)
{
    const double target = static_cast<double>(state.range(0));
    for (auto _ : state) {
        timeline.stepTo(target, 60.0);
    }
}
BENCHMARK(BM_SeekTo)->Arg(100)->Arg(450)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
