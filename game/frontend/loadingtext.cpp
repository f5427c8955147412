/*
 * Turns the fill of the Image on its own object into a whole percentage and starts the next scene
 * when that reaches 100. LateUpdate refreshes the number before testing it, so the load starts in
 * the same frame the full bar is read. The isLoadedCalled flag keeps it to one start while the bar
 * stays full.
 */
#include "frontend/loadingtext.hpp"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/image.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/display_settings.hpp"

namespace game {

void loadingtext::describe(engine::TypeBuilder<loadingtext>& t) {
    t.setting("loading_text", &loadingtext::loading_text)
        .state("loadingvalue", &loadingtext::loadingvalue)
        .state("showloadingvalue", &loadingtext::showloadingvalue)
        .state("currentlyloaded", &loadingtext::currentlyloaded)
        .state("isLoadedCalled", &loadingtext::isLoadedCalled);
}

void loadingtext::Start() {
    engine::time().set_time_scale(1.0f);
    DisplaySettings::set_screen_never_sleeps(true);
}

void loadingtext::LateUpdate() {
    _loding_text();
    // Tests for exactly 100, so it relies on the fill stopping at 1.0: a fill of 1.5 would give
    // 150 and start nothing.
    if (currentlyloaded == 100 && !isLoadedCalled) {
        LoadScene();
        isLoadedCalled = true;
    }
}

void loadingtext::_loding_text() {
    const auto* bar = game_object().get_component<engine::Image>();
    if (!bar) {
        // This runs every frame, so the error is logged once per component; the last values read
        // stay as they were.
        if (!missing_bar_logged_)
            engine::log::error("loading bar \"{}\" has no Image to read its fill from",
                               game_object().path());
        missing_bar_logged_ = true;
        return;
    }
    loadingvalue = bar->fillAmount;
    showloadingvalue = loadingvalue * 100.0f;
    currentlyloaded = static_cast<int>(showloadingvalue);  // truncated: 99.9 shows 99
    if (loading_text) loading_text->text = std::to_string(currentlyloaded) + "%";
}

void loadingtext::LoadScene() {
    // Read when the bar fills: accepting on the splash first sends a new player to the menu.
    engine::scenes().load_async(keys::FirstTimeInstallOnDevice.get() != 0 ? "MainMenu" : "Level01");
}

}  // namespace game
