/*
 * Polls each frame until the panel is active, then latches ShowTutorial, so the line is hidden
 * once and later frames stop at the first test.
 */
#include "gameplay/tutorial_handler.hpp"

namespace game {

void Tutorial_Handler::describe(engine::TypeBuilder<Tutorial_Handler>& t) {
    t.setting("TutorialLine", &Tutorial_Handler::TutorialLine);
    t.setting("GameComplete", &Tutorial_Handler::GameComplete);
    t.setting("ShowTutorial", &Tutorial_Handler::ShowTutorial);
}

void Tutorial_Handler::Update() {
    if (ShowTutorial || !GameComplete || !GameComplete->active_in_hierarchy()) return;
    ShowTutorial = true;
    if (TutorialLine) TutorialLine->set_active(false);
}

}  // namespace game
