// Frames per second of the render demo at 1280x720, drawn offscreen (llvmpipe where there is
// no GPU). Each iteration is one whole frame: the engine's frame, the scene and the UI drawn,
// and the GL finished. Rerun: build/<dir>/bench/render/bench_render
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/art/GeneratedSprites.h"
#include "content/demo/RenderDemoScene.h"
#include "platform/core/engine.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/render/screen.h"

namespace {

void DemoFrame(benchmark::State& state, bool readBack) {
    engine::Engine engine;
    engine::Screen::Of(engine).SetSize(1280, 720);
    engine.SetService<engine::SpriteSource>(std::make_unique<content::GeneratedSprites>());
    content::BuildRenderDemo(engine);
    engine::OffscreenRenderer::Options options;
    options.quality = engine::QualityChoice::High;
    options.samples = int(state.range(0));
    std::string why;
    auto renderer = engine::OffscreenRenderer::Create(engine, options, why);
    if (!renderer) {
        state.SkipWithError(("no offscreen OpenGL: " + why).c_str());
        return;
    }
    state.SetLabel(renderer->RendererName());
    // Warm up: shaders compiled, sprites and texts made.
    for (int i = 0; i < 3; ++i) {
        engine.Frame(1.0 / 60);
        renderer->Render();
    }
    renderer->Finish();
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
        if (readBack) {
            benchmark::DoNotOptimize(renderer->Capture());
        } else {
            renderer->Render();
            renderer->Finish();
        }
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DemoFrame(benchmark::State& state) {
    DemoFrame(state, false);
}
void BM_DemoFrameWithReadBack(benchmark::State& state) {
    DemoFrame(state, true);
}

// The argument is the multisample count: 4 as the window and screenshots draw, 0 for none.
BENCHMARK(BM_DemoFrame)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DemoFrameWithReadBack)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
