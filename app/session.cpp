#include "session.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/main_loop.hpp"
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

// Everything a run uses, on the heap: in the browser the window's frames run after
// run_session has returned.
struct Session {
    explicit Session(const Options& options) : o(options), rt(o.seed), setup(rt, o) {}
    const Options o;
    engine::Runtime rt;
    EngineSetup setup;
    long long frames_run = 0;
    int exit_code = 0;  // once the window's loop is done
};

// After the last frame: the store and the state are written even when the screenshot fails, so
// nothing is lost. Returns the process's exit status.
int finish_session(Session& s) {
    const Options& o = s.o;
    std::string error;
    s.rt.prefs().Save();
    std::string screenshot_error;
    const bool screenshot_ok = s.setup.finish(s.frames_run, screenshot_error);
    if (o.state_out) {
        if (!write_state(*o.state_out, state_dump(s.rt, s.frames_run), error)) return fail(error);
    }
    if (!screenshot_ok) return fail(screenshot_error);
    if (const int signal_number = stop_signal()) {
        engine::log::info("stopped by signal {} after {} frames; the store is saved", signal_number,
                          s.frames_run);
        return 128 + signal_number;
    }
    // A script that pressed a button that was not there did not play what it meant to; the
    // message was logged when it happened.
    if (!engine::scripted_input_error(s.rt).empty()) return 2;
    return 0;
}

}  // namespace

int run_session(const Options& options) {
    const Options& o = options;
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

    auto session = std::make_shared<Session>(o);
    engine::Runtime& rt = session->rt;
    EngineSetup& setup = session->setup;
    rt.set_prefs(std::move(prefs));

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

    if (o.headless) {
        const long long frames =
            o.frames ? *o.frames : default_headless_frames(o, script ? &*script : nullptr);
        setup.set_headless_run_length(frames);
        for (long long& n = session->frames_run;
             n < frames && !rt.quit_requested() && !stop_signal(); ++n) {
            setup.before_frame(n + 1);
            rt.run_frame(o.dt);
            setup.after_frame(n + 1);
        }
        return finish_session(*session);
    }

    using clock = std::chrono::steady_clock;
    engine::MainLoop loop;
    loop.frame = [session, last = clock::now()]() mutable {
        Session& s = *session;
        if (s.rt.quit_requested() || stop_signal() || (s.o.frames && s.frames_run >= *s.o.frames))
            return false;
        s.setup.before_frame(s.frames_run + 1);
        const auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (dt > 0.1f) dt = 0.1f;  // a stall (a dragged window) must not become a leap
        s.rt.run_frame(dt);
        ++s.frames_run;
        s.setup.after_frame(s.frames_run);
        return true;
    };
    loop.budget = [session] { return session->setup.frame_budget(); };
    loop.done = [session] { session->exit_code = finish_session(*session); };
    engine::run_main_loop(std::move(loop));
    return session->exit_code;
}

}  // namespace app
