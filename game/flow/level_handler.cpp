/*
 * Carries a level's outcome from the call that decides it to the screen, the sound and the
 * managers. Both outcome methods record the outcome, swap the object lists, play that outcome's
 * music if sound is on and start the matching game manager sequence. A win also clears the ads
 * manager's fail count, and may store the level number. The managers are looked up at each call,
 * and their steps are skipped when there is none.
 */
#include "flow/level_handler.hpp"

#include <nlohmann/json.hpp>

#include "flow/game_manager.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/main_menu.hpp"
#include "services/ads_manager.hpp"

namespace game {

namespace {

// Empty references are skipped, so an unfilled slot does not keep the rest of the list from
// switching.
void set_all_active(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->set_active(active);
}

}  // namespace

void LevelHandler::describe(engine::TypeBuilder<LevelHandler>& t) {
    t.setting("Level", &LevelHandler::Level)
        .setting("LevelComplete", &LevelHandler::LevelComplete)
        .setting("LevelFailed", &LevelHandler::LevelFailed)
        .setting("GamePlay", &LevelHandler::GamePlay)
        .setting("LevelName", &LevelHandler::LevelName)
        .setting("LevelCompleteMusic", &LevelHandler::LevelCompleteMusic)
        .setting("LevelFailedMusic", &LevelHandler::LevelFailedMusic)
        .setting("CompleteParticle", &LevelHandler::CompleteParticle)
        .state("outcome", &LevelHandler::outcome)
        .operation("Level_Complete", &LevelHandler::Level_Complete)
        .operation("Level_Failed", &LevelHandler::Level_Failed);
}

void LevelHandler::Start() {
    keys::FirstTimeInstallOnDevice.set(1);
    if (auto ads = adsManager::Instance) ads->LogLevelLoaded(Level);
}

void LevelHandler::Level_Complete() {
    outcome_ = LevelOutcome::Won;
    if (auto ads = adsManager::Instance) ads->failCount = 0;
    // The endless mode keeps the number of the last level played in order.
    if (keys::GameComplete.get() != 1) keys::CurrentLevel.set(Level);
    // Hiding comes before showing, so an object that stands in both lists ends up visible.
    set_all_active(GamePlay, false);
    set_all_active(LevelComplete, true);
    if (MainMenu::Sound && LevelCompleteMusic) LevelCompleteMusic->Play();
    if (auto manager = GameManager::_instance) start_sequence(manager->CompleteLevel());
    if (auto ads = adsManager::Instance) ads->LogLevelCompleted(Level);
}

void LevelHandler::Level_Failed() {
    outcome_ = LevelOutcome::Lost;
    set_all_active(GamePlay, false);
    set_all_active(LevelFailed, true);
    if (MainMenu::Sound && LevelFailedMusic) LevelFailedMusic->Play();
    if (auto manager = GameManager::_instance) start_sequence(manager->FailedLevel());
}

}  // namespace game
