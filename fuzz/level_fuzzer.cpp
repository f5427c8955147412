// Fuzzes the scene and level loader: any bytes as a level file (prefabs from the real content
// folder), and every level that loads is played for a short drag of its hand, so that sizes and
// places the physics cannot take show up here rather than on a player's phone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/store/prefs.hpp"
#include "runtime_setup.hpp"
#include "scene/json_file.hpp"

namespace {

const std::string kContent = GRABLINE_CONTENT_DIR;

bool set_up_once() {
    game::register_all_components();
    std::string error;
    return engine::load_content_settings(kContent, error);
}

void play_briefly(std::unique_ptr<engine::Scene> scene) {
    engine::Runtime rt(1);
    rt.set_prefs(engine::Prefs::in_memory());
    game::RuntimeOptions setup;
    setup.engine.purpose = engine::RunPurpose::Headless;
    setup.content_dir = kContent;
    std::string error;
    if (!game::setup_runtime(rt, setup, error)) return;
    rt.activate_scene(std::move(scene));
    // Down on the hand's usual start, then out across the field.
    engine::install_scripted_input(
        rt, engine::InputScript(engine::drag_events(2, {{0, -3}, {1, -1}, {3, 2}, {-2, 4}}, 3)));
    for (int frame = 0; frame < 20 && !rt.quit_requested(); ++frame) rt.run_frame(1.0f / 60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = set_up_once();
    if (!ready) __builtin_trap();
    // Every refusal is logged; the lines are dropped with the input.
    engine::log::begin_capture();
    struct Quiet {
        ~Quiet() { engine::log::end_capture(); }
    } quiet;
    nlohmann::json json;
    std::string reason;
    if (!engine::scene::parse_json_text(std::string(reinterpret_cast<const char*>(data), size),
                                        json, reason)) {
        return 0;
    }
    std::string error;
    auto scene = engine::load_scene_json(json, "fuzz.json", kContent, "Level99", 2, error);
    if (scene) play_briefly(std::move(scene));
    return 0;
}
