// `make soak`: every stored solution replayed ten times in one process under the sanitizers.
// Each replay must win its level; the heap still in use must not grow from pass to pass (a
// leak of a scene load shows as growth times a thousand loads), and is reported.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/input/input_script.hpp"
#include "level_session.hpp"

// The sanitizers' own count of the bytes in use; absent (null) in a build without them.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace solver {
namespace {

namespace fs = std::filesystem;

constexpr int kPasses = 10;

size_t heap_in_use() {
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    return mallinfo2().uordblks;
}

std::string level_name(int n) {
    return (n < 10 ? "level0" : "level") + std::to_string(n);
}

TEST(SolutionSoak, EveryStoredSolutionTenTimesInOneProcess) {
    if (!std::getenv("GRABLINE_SOAK")) GTEST_SKIP() << "run by make soak";
    std::string error;
    ASSERT_TRUE(LevelSession::prepare(GRABLINE_CONTENT_DIR, error)) << error;
    const std::string content = GRABLINE_CONTENT_DIR;

    size_t after_first = 0, after_last = 0;
    int replays = 0;
    for (int pass = 1; pass <= kPasses; ++pass) {
        for (int n = 1; n <= 100; ++n) {
            const std::string level = content + "/scenes/levels/" + level_name(n) + ".json";
            const std::string script = content + "/levels/solutions/" + level_name(n) + ".json";
            if (!fs::exists(level)) continue;
            SCOPED_TRACE(level_name(n) + ", pass " + std::to_string(pass));
            const auto solution = engine::load_input_script(script, &error);
            ASSERT_TRUE(solution) << error;
            LevelSession session;
            ASSERT_TRUE(session.load(level, error)) << error;
            const PlayResult result =
                session.play(solution->events(), solution->last_frame() + 400, error);
            ASSERT_EQ(error, "");
            EXPECT_TRUE(result.won) << "lost " << result.lost << " after " << result.frames;
            ++replays;
        }
        if (pass == 1) after_first = heap_in_use();
        if (pass == kPasses) after_last = heap_in_use();
    }
    const double growth_mb =
        (static_cast<double>(after_last) - static_cast<double>(after_first)) / (1 << 20);
    std::printf(
        "soak: %d replays; heap in use %.1f MB after the first pass, %.1f MB after the "
        "last: %+.2f MB over %d passes\n",
        replays, after_first / double(1 << 20), after_last / double(1 << 20), growth_mb,
        kPasses - 1);
    RecordProperty("heap_growth_bytes", std::to_string(static_cast<long long>(after_last) -
                                                       static_cast<long long>(after_first)));
    // Caches fill in the first pass; after it a replay leaves nothing behind.
    EXPECT_LT(growth_mb, 2.0);
}

}  // namespace
}  // namespace solver
