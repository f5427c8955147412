// How long the rope mesh and off-screen frames take with the software renderer: a few shapes
// and a text alone, and a whole frame of a real level (its background, walls, hand, bent rope
// and interface) as a window draws it.
#include "level_bench.hpp"
#include "render/polyline_mesh.hpp"
#include "render/renderer.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using engine::Vec2;
using namespace engine::render;

namespace {

std::vector<Vec2> wavy_rope(int links) {
    std::vector<Vec2> pts;
    for (int i = 0; i < links; ++i)
        pts.push_back({-4 + 8.f * i / links, 2 * std::sin(i * 0.9f)});  // sharply bent
    return pts;
}

void BM_PolylineMesh(benchmark::State& state) {
    const auto rope = wavy_rope(static_cast<int>(state.range(0)));
    PolylineStyle style;
    style.width = 12;  // pixels, as the renderer meshes
    style.join = state.range(1) ? LineJoin::round : LineJoin::miter;
    PolylineMesh mesh;
    std::vector<Vec2> scaled;
    for (Vec2 p : rope) scaled.push_back(p * 60);
    for (auto _ : state) {
        build_polyline_mesh(scaled, style, mesh);
        benchmark::DoNotOptimize(mesh.indices.data());
    }
    state.counters["triangles"] = double(mesh.indices.size() / 3);
}
BENCHMARK(BM_PolylineMesh)->Args({64, 1})->Args({64, 0})->Args({256, 1});

void BM_OffscreenShapes(benchmark::State& state) {
    auto r = Renderer::create_offscreen(540, 960, nullptr);
    if (!r) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    const auto rope = wavy_rope(64);
    r->set_view({0, 0}, 8);
    for (auto _ : state) {
        r->begin_frame({0.1f, 0.1f, 0.2f, 1});
        for (int i = 0; i < 20; ++i)
            r->draw_box({-3.f + i * 0.3f, -6}, {0.5f, 0.5f}, i * 9.f, {0.8f, 0.3f, 0.3f, 1});
        r->draw_polyline(rope, 0.25f, {1, 0.8f, 0.3f, 1}, LineJoin::round);
        r->draw_text("Level 12", {0, 6}, 0.8f, {1, 1, 1, 1}, TextAlign::center);
        r->present();
    }
}
BENCHMARK(BM_OffscreenShapes)->Unit(benchmark::kMillisecond);

// The rope benchmark level (level_bench.hpp), every frame run and drawn into a 540x960 surface.
void BM_OffscreenFrame(benchmark::State& state) {
    bench::LevelBench level;
    std::string error;
    if (!level.start(/*drawn=*/true, error)) {
        state.SkipWithError(("cannot start the level: " + error).c_str());
        return;
    }
    bench::BendCounter bends;
    for (auto _ : state) {
        level.frame();
        bends.after_frame();
    }
    const double sweeps = static_cast<double>(state.iterations()) / bench::LevelBench::kSweepFrames;
    if (sweeps >= 2 && bends.wraps() == 0)
        state.SkipWithError("the rope never bent: the frames drew a straight rope");
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
