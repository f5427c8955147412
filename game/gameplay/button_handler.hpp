#pragma once
// Holds a set of buttons back for three seconds (game time) after its object is first shown,
// so a result panel's buttons cannot be pressed by a tap meant for the level.
#include <vector>

#include <engine/core/component.hpp>
#include <engine/core/registry.hpp>
#include <engine/core/sequence.hpp>
#include <engine/ui/button.hpp>

namespace game {

class ButtonHandler : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Button>> AllButtons;

    static constexpr double kHoldSeconds = 3.0;

    static void describe(engine::TypeBuilder<ButtonHandler>& t);

    /// Makes every button of AllButtons not pressable, then runs EnableButtons.
    void Start() override;
    /// Waits kHoldSeconds, then makes every button of AllButtons pressable again.
    engine::Sequence EnableButtons();

  private:
    void set_buttons_interactable(bool interactable);
};

}  // namespace game
