#include "gameplay/lock_handler.hpp"

#include <engine/ui/button.hpp>

#include "flow/stored_keys.hpp"

namespace game {

void LockHandler::describe(engine::TypeBuilder<LockHandler>& t) {
    t.setting("lockObject", &LockHandler::lockObject);
}

void LockHandler::Start() {
    // Level buttons are laid out as face, label, lock: the third child is the overlay.
    if (game_object().child_count() >= 3) lockObject = game_object().child(2);

    if (keys::LevelCompleted(game_object().name()).get() != 1) return;
    if (lockObject) lockObject->set_active(false);
    if (auto* button = game_object().get_component<engine::Button>()) button->interactable = true;
}

}  // namespace game
