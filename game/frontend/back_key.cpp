/*
 * Turns the back key into at most one step back per frame. Update polls the keys and calls Back,
 * which tries its targets in a fixed order and stops at the first that applies: the open prompt, a
 * showing button, the settings panel, and last the prompt itself.
 */
#include "frontend/back_key.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "gameplay/setting_animation.hpp"
#include "platform/consent.hpp"

namespace game {
namespace {

// SDL's names: Escape on a keyboard, the back key of an Android phone.
constexpr const char* kBackKeys[] = {"Escape", "AC Back"};

// A button that is missing, disabled, not interactable or hidden by a parent lets the key pass to
// the next one.
bool showing(const engine::Ref<engine::Button>& button) {
    return button && button->enabled() && button->interactable &&
           button->game_object().active_in_hierarchy();
}

}  // namespace

void BackKey::describe(engine::TypeBuilder<BackKey>& t) {
    t.setting("Buttons", &BackKey::Buttons)
        .setting("Settings", &BackKey::Settings)
        .setting("QuitPrompt", &BackKey::QuitPrompt)
        .state("steps", &BackKey::steps_)
        .operation("Back", &BackKey::Back)
        .operation("Quit", &BackKey::Quit)
        .operation("Stay", &BackKey::Stay);
}

void BackKey::Awake() {
    // Back takes an active prompt as already asked, so it has to start hidden.
    if (QuitPrompt) QuitPrompt->set_active(false);
}

void BackKey::Update() {
    // The consent form answers only to its own buttons.
    if (platform::ConsentInformation::current().form_on_screen()) return;
    const engine::Input& input = engine::runtime().input();
    for (const char* key : kBackKeys)
        if (input.key_went_down(key)) {
            Back();
            return;  // one step per frame, even if both keys came at once
        }
}

void BackKey::Back() {
    ++steps_;
    // Tested first, so that while the prompt is up the key cannot click a button behind it.
    if (QuitPrompt && QuitPrompt->active_self()) {
        Stay();
        return;
    }
    for (const auto& button : Buttons)
        if (showing(button)) {
            button->Click();
            return;
        }
    if (Settings && !Settings->animationtriger && Settings->game_object().active_in_hierarchy()) {
        Settings->settingtoggle();
        return;
    }
    if (QuitPrompt) QuitPrompt->set_active(true);
}

void BackKey::Quit() {
    engine::log::info("quit asked by the player");
    engine::runtime().request_quit();
}

void BackKey::Stay() {
    if (QuitPrompt) QuitPrompt->set_active(false);
}

}  // namespace game
