/*
 * Locks a list of buttons in Start and unlocks them from a timed sequence, with one helper writing
 * both states.
 */
#include "gameplay/button_handler.hpp"

namespace game {

void ButtonHandler::describe(engine::TypeBuilder<ButtonHandler>& t) {
    t.setting("AllButtons", &ButtonHandler::AllButtons);
}

void ButtonHandler::Start() {
    // Locks before the sequence starts, so the buttons are already held during the wait.
    set_buttons_interactable(false);
    start_sequence(EnableButtons());
}

engine::Sequence ButtonHandler::EnableButtons() {
    co_await engine::wait_seconds(kHoldSeconds);
    set_buttons_interactable(true);
}

void ButtonHandler::set_buttons_interactable(bool interactable) {
    for (auto& button : AllButtons)
        if (button) button->interactable = interactable;  // a destroyed button is skipped
}

}  // namespace game
