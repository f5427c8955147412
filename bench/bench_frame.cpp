// Cost of the frame loop itself: components with empty updates, and waiting sequences.
#include <benchmark/benchmark.h>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace {

using namespace engine;

struct Idle : Component {
    // The compiler barrier emits no instruction but keeps the body from counting as empty, so the
    // time measured is the cost of reaching each update.
    void Update() override { benchmark::ClobberMemory(); }
};

struct Waiter : Component {
    // At 1/60 s a frame this wait would take 6e10 frames to end, so the sequence stays suspended
    // throughout the measurement.
    Sequence wait_long() { co_await wait_seconds(1e9); }
};

std::unique_ptr<Scene> make_scene(int objects, int components_each, bool with_sequences) {
    auto scene = std::make_unique<Scene>("Bench", 0);
    for (int i = 0; i < objects; ++i) {
        GameObject& o = scene->create_object("O" + std::to_string(i));
        for (int c = 0; c < components_each; ++c) o.add_component<Idle>();
        // The waiter comes on top of components_each: with 3 asked for, each object carries 4
        // components.
        if (with_sequences) o.add_component<Waiter>();
    }
    return scene;
}

void BM_FrameOfComponentUpdates(benchmark::State& state) {
    Runtime rt(1);
    const int objects = static_cast<int>(state.range(0));
    rt.activate_scene(make_scene(objects, 3, false));
    rt.run_frame(1 / 60.f);  // starts
    for (auto _ : state) rt.run_frame(1 / 60.f);
    const double updates = static_cast<double>(objects) * 3;
    // The inverted rate is elapsed time divided by updates: 1000 frames of 3000 updates in 6 ms
    // give 2e-9 s, or 2 ns each.
    state.counters["ns_per_component_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * updates,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfComponentUpdates)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingSequences(benchmark::State& state) {
    Runtime rt(1);
    rt.activate_scene(make_scene(1000, 3, true));
    for (auto& root : rt.scenes().active()->roots())
        if (auto* w = root->get_component<Waiter>()) w->start_sequence(w->wait_long());
    // Run once untimed, so that first-frame work stays out of the figure.
    rt.run_frame(1 / 60.f);
    for (auto _ : state) rt.run_frame(1 / 60.f);
    state.counters["sequences"] = static_cast<double>(rt.sequence_count());
}
BENCHMARK(BM_FrameWithWaitingSequences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
