/*
 * Brings a runtime up in a fixed order: component types, content settings and scenes, analytics,
 * engine modules, then outside services. The first step to fail ends the set-up, and the steps
 * before it are not undone.
 */
#include "runtime_setup.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "platform/analytics.hpp"
#include "register_components.hpp"

namespace game {

void register_all_components() {
    engine::register_engine_components();
    register_components();
}

bool setup_runtime(engine::Runtime& rt, const RuntimeOptions& options, std::string& error) {
    register_all_components();
    if (!options.content_dir.empty()) {
        if (!engine::load_content_settings(options.content_dir, error)) return false;
        auto order = engine::read_build_order(options.content_dir, error);
        // Failure is judged by the text in error, so it must be empty by now.
        if (!error.empty()) return false;
        rt.scenes().set_build_order(std::move(order));
        engine::install_scene_loader(rt.scenes(), options.content_dir);
    }
    platform::Analytics::install(rt, options.events_out);
    if (!engine::setup_engine(rt, options.engine, error)) return false;
    if (options.services && !platform::install_services(rt, *options.services, error)) return false;
    return true;
}

}  // namespace game
