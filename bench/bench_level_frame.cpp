// A whole headless frame of the rope benchmark level (see level_bench.hpp): input, physics with
// the hand dragged to and fro past a post so the rope wraps round it and unwraps on every sweep,
// the rope's casts, the level's components and the interface, without drawing. Run with the
// outside services (Arg 1: remote configuration, consent, online services, once they have
// answered) and without (Arg 0); and, with the services, with the house ad network and its
// bottom banner shown (ads 1) and without an ad network (ads 0).
#include <benchmark/benchmark.h>

#include "level_bench.hpp"

namespace {

void level_frame(benchmark::State& state, bool with_services, bool with_ads) {
    bench::LevelBench level;
    std::string error;
    if (!level.start(/*drawn=*/false, error, with_services, with_ads)) {
        state.SkipWithError(("cannot start the level: " + error).c_str());
        return;
    }
    bench::BendCounter bends;
    for (auto _ : state) {
        level.frame();
        bends.after_frame();
    }
    const auto& rope = game::Rope::_instance;
    const double sweeps = static_cast<double>(state.iterations()) / bench::LevelBench::kSweepFrames;
    if (!rope || rope->PlayerState != game::Player::Playing)
        state.SkipWithError("the level ended during the drag: the frames measured were not play");
    else if (sweeps >= 2 && (bends.wraps() == 0 || bends.unwraps() == 0))
        state.SkipWithError("the drag neither wraps nor unwraps the rope: check the post");
    state.counters["wraps_per_sweep"] =
        sweeps > 0 ? static_cast<double>(bends.wraps()) / sweeps : 0;
    state.counters["unwraps_per_sweep"] =
        sweeps > 0 ? static_cast<double>(bends.unwraps()) / sweeps : 0;
}
void BM_LevelFrame(benchmark::State& state) {
    level_frame(state, state.range(0) == 1, false);
}
void BM_LevelFrameAds(benchmark::State& state) {
    level_frame(state, true, state.range(0) == 1);
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->ArgName("services")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrameAds)->Arg(0)->Arg(1)->ArgName("ads")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
