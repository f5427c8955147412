// The store's cost per frame: a frame with a few writes and its flush, a frame without writes,
// and the reads a frame makes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/prefs.hpp"

namespace {

// Gives each benchmark a folder of its own. Declare it before the store, since locals are
// destroyed in reverse order and the store must close before its folder is removed.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer. On failure path_
        // stays empty, which ok() reports and the destructor checks before it removes anything.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal without throwing, as an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    std::string store() const { return path_ + "/prefs.sqlite"; }
    bool ok() const { return !path_.empty(); }

  private:
    std::string path_;
};

// Keys are built ahead of the timed loops so that joining strings is not measured; "stat_" with 5
// gives stat_0 to stat_4.
std::vector<std::string> numbered_keys(const char* stem, int count) {
    std::vector<std::string> keys;
    for (int n = 0; n < count; ++n) keys.push_back(stem + std::to_string(n));
    return keys;
}

void BM_FrameOfFiveWritesAndFlush(benchmark::State& state) {
    BenchFolder folder;
    auto prefs = folder.ok() ? engine::Prefs::open(folder.store()) : nullptr;
    if (!prefs) {
        state.SkipWithError("cannot open a store");
        return;
    }
    const auto keys = numbered_keys("stat_", 5);
    // Values derive from the frame number, so each key gets a different value from one frame to
    // the next.
    int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        prefs->SetInt(keys[0], frame);
        prefs->SetInt(keys[1], frame * 7);
        prefs->SetFloat(keys[2], static_cast<float>(frame) * 0.25f);
        prefs->SetFloat(keys[3], static_cast<float>(frame) + 0.5f);
        prefs->SetString(keys[4], "level-" + std::to_string(frame));
        prefs->flush_if_written();
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_FrameOfFiveWritesAndFlush);

void BM_FrameWithoutWrites(benchmark::State& state) {
    BenchFolder folder;
    auto prefs = folder.ok() ? engine::Prefs::open(folder.store()) : nullptr;
    if (!prefs) {
        state.SkipWithError("cannot open a store");
        return;
    }
    prefs->SetInt("volume", 80);
    // Storing and saving 80 beforehand makes even the first timed SetInt a repeat of the stored
    // value.
    prefs->Save();
    for (auto _ : state) {
        prefs->SetInt("volume", 80);  // the same value every frame
        prefs->flush_if_written();
    }
}
BENCHMARK(BM_FrameWithoutWrites);

void BM_ThousandReads(benchmark::State& state) {
    BenchFolder folder;
    auto prefs = folder.ok() ? engine::Prefs::open(folder.store()) : nullptr;
    if (!prefs) {
        state.SkipWithError("cannot open a store");
        return;
    }
    const auto keys = numbered_keys("level_stars_", 200);
    for (size_t n = 0; n < keys.size(); ++n) prefs->SetInt(keys[n], static_cast<int32_t>(n));
    prefs->Save();
    for (auto _ : state) {
        int64_t sum = 0;
        // 200 keys are read in turn, so each is read 5 times an iteration. The sum, 5 * 19900 =
        // 99500, is handed to DoNotOptimize to keep the reads from being dropped.
        for (int n = 0; n < 1000; ++n) sum += prefs->GetInt(keys[n % keys.size()]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandReads);

void BM_OpenStoreOf500Entries(benchmark::State& state) {
    BenchFolder folder;
    {
        // The inner block destroys the store that fills the file before the timed opens begin.
        auto prefs = folder.ok() ? engine::Prefs::open(folder.store()) : nullptr;
        if (!prefs) {
            state.SkipWithError("cannot open a store");
            return;
        }
        for (int n = 0; n < 500; ++n) prefs->SetString("key" + std::to_string(n), "value");
    }
    for (auto _ : state) {
        // The store is destroyed at the end of each iteration, so the time covers closing as well
        // as opening.
        auto prefs = engine::Prefs::open(folder.store());
        benchmark::DoNotOptimize(prefs.get());
    }
}
BENCHMARK(BM_OpenStoreOf500Entries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
