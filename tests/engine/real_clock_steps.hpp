#pragma once
// Stepping a test's runtime by its real clock (virtual in headless runs): the service and ad
// tests wait in real seconds, as the services themselves do.
#include <functional>
#include <optional>

#include "engine/core/runtime.hpp"

namespace engine_test {

/// Runs frames of `dt` until `seconds` of the run's real clock have passed; the small margin
/// keeps a sum of frame times that lands on the end from costing one frame more.
inline void run_real_seconds(engine::Runtime& rt, double seconds, float dt) {
    const double end = rt.time().realtime() + seconds - 1e-9;
    while (rt.time().realtime() < end) rt.run_frame(dt);
}

/// Seconds of the run's real clock until `done` holds, or nothing after `limit` seconds.
inline std::optional<double> real_seconds_until(engine::Runtime& rt,
                                                const std::function<bool()>& done, double limit,
                                                float dt) {
    const double start = rt.time().realtime();
    while (!done()) {
        if (rt.time().realtime() - start > limit) return std::nullopt;
        rt.run_frame(dt);
    }
    return rt.time().realtime() - start;
}

}  // namespace engine_test
