#pragma once
// Escape on the desktop, the back key on a phone: one step back from wherever the player is.
// The scene lists its back buttons, topmost panel first; the key clicks the first of them that
// is showing and pressable (a panel's close, the grid's close, a level's Home). With none of
// them showing it closes the open settings panel, and on the menu's own page it asks before
// quitting: the quit prompt's buttons quit or stay, and the key again means stay.
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"

namespace engine {
class Button;
}

namespace game {

class SettingAnimation;

class BackKey : public engine::Component {
  public:
    /// Topmost first; the first one shown and interactable takes the key.
    std::vector<engine::Ref<engine::Button>> Buttons;
    /// Closed by the key while open, when no button took it; may be absent.
    engine::Ref<SettingAnimation> Settings;
    /// Shown when nothing else takes the key; may be absent (then the key does nothing more).
    engine::Ref<engine::GameObject> QuitPrompt;

    static void describe(engine::TypeBuilder<BackKey>& t);

    void Awake() override;
    void Update() override;

    /// One step back, as the key does.
    void Back();
    /// The quit prompt's Quit: ends the app (the store is flushed on the way out).
    void Quit();
    /// The quit prompt's Stay.
    void Stay();

  private:
    int steps_ = 0;
};

}  // namespace game
