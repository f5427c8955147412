#include "session.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/state_report.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/store/prefs.hpp"
#include "engine_setup.hpp"
#include "output_checks.hpp"
#include "platform/analytics.hpp"
#include "runtime_setup.hpp"
#include "state_dump.hpp"
#include "stop_signals.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

int fail(const std::string& message) {
    engine::log::error("{}", message);
    return 1;
}

// How many frames a headless run lasts when --frames is not given: until its last scripted
// event or screenshot, and one frame more.
long long default_headless_frames(const Options& o, const engine::InputScript* script) {
    long long last = 0;
    if (script) last = std::max<long long>(last, script->last_frame());
    if (o.at_frame) last = std::max(last, *o.at_frame);
    return last + 1;
}

}  // namespace

int run_session(const Options& o) {
    if (o.debug_log) engine::log::set_min_level(engine::log::Level::debug);
    const std::string store_path = o.prefs ? *o.prefs : engine::Prefs::default_path();
    if (std::string problem = output_problem(o, store_path); !problem.empty()) return fail(problem);
    install_stop_signals();
    if (o.log_file) {
        std::string error;
        if (!engine::log::set_file(*o.log_file, &error)) return fail(error);
    }

    if (o.dump_fields) {
        game::register_all_components();
        std::fputs(engine::field_tables_markdown().c_str(), stdout);
        return 0;
    }

    const std::string content = o.content_dir;
    std::string error;
    auto prefs = engine::Prefs::open(store_path, &error);
    if (!prefs) return fail("cannot open the preference store: " + error);

    std::optional<engine::InputScript> script;
    if (o.input) {
        script = engine::load_input_script(*o.input, &error);
        if (!script) return fail(error);
    }

    engine::Runtime rt(o.seed);
    rt.set_prefs(std::move(prefs));

    EngineSetup setup(rt, o);
    if (!setup.start(error)) return fail(error);
    const auto& build_order = rt.scenes().build_order();

    // The first scene.
    engine::SceneEntry first;
    int first_index = 0;
    if (o.level_file) {
        first = {fs::path(*o.level_file).stem().string(), *o.level_file};
        first_index = 2;
    } else {
        if (o.scene) first_index = rt.scenes().build_index_of(*o.scene);
        if (o.build_index) first_index = *o.build_index;
        if (first_index < 0)
            return fail("there is no scene \"" + *o.scene + "\" in " + content + "/build.json");
        if (first_index >= rt.scenes().scene_count())
            return fail("there is no scene at build index " + std::to_string(first_index) +
                        " (the build order has " + std::to_string(rt.scenes().scene_count()) + ")");
        first = build_order[static_cast<std::size_t>(first_index)];
    }
    if (!rt.load_scene_now(first, first_index, error))
        return fail("cannot load scene \"" + first.name + "\": " + error);

    if (script) engine::install_scripted_input(rt, std::move(*script));

    long long frames_run = 0;
    if (o.headless) {
        const long long frames =
            o.frames ? *o.frames : default_headless_frames(o, script ? &*script : nullptr);
        setup.set_headless_run_length(frames);
        for (; frames_run < frames && !rt.quit_requested() && !stop_signal(); ++frames_run) {
            setup.before_frame(frames_run + 1);
            rt.run_frame(o.dt);
            setup.after_frame(frames_run + 1);
        }
    } else {
        using clock = std::chrono::steady_clock;
        auto last = clock::now();
        while (!rt.quit_requested() && !stop_signal() && (!o.frames || frames_run < *o.frames)) {
            setup.before_frame(frames_run + 1);
            const auto now = clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (dt > 0.1f) dt = 0.1f;  // a stall (a dragged window) must not become a leap
            rt.run_frame(dt);
            ++frames_run;
            setup.after_frame(frames_run);
            const auto next = now + setup.frame_budget();
            if (clock::now() < next) std::this_thread::sleep_until(next);
        }
    }

    // The store and the state are written even when the screenshot fails, so nothing is lost.
    rt.prefs().Save();
    std::string screenshot_error;
    const bool screenshot_ok = setup.finish(frames_run, screenshot_error);
    if (o.state_out) {
        if (!write_state(*o.state_out, state_dump(rt, frames_run), error)) return fail(error);
    }
    if (!screenshot_ok) return fail(screenshot_error);
    if (const int signal_number = stop_signal()) {
        engine::log::info("stopped by signal {} after {} frames; the store is saved", signal_number,
                          frames_run);
        return 128 + signal_number;
    }
    // A script that pressed a button that was not there did not play what it meant to; the
    // message was logged when it happened.
    if (!engine::scripted_input_error(rt).empty()) return 2;
    return 0;
}

}  // namespace app
