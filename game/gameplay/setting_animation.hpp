#pragma once
// The settings panel's open and close: each press of the settings button plays the other of
// the panel animator's states "down" (open) and "reverse" (close), starting with open, and
// clicks while sound is on.
#include <engine/anim/animator.hpp>
#include <engine/core/component.hpp>
#include <engine/core/registry.hpp>

namespace game {

class MainMenu;

class SettingAnimation : public engine::Component {
  public:
    engine::Ref<engine::Animator> _animator;
    /// The next toggle opens the panel.
    bool animationtriger = true;
    /// Source of the click sound.
    engine::Ref<MainMenu> _MainMenu;

    static void describe(engine::TypeBuilder<SettingAnimation>& t);

    /// Button handler: opens or closes the settings panel.
    void settingtoggle();
};

}  // namespace game
