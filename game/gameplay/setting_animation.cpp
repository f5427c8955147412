/*
 * Flips between two animator states on each call, with animationtriger holding which one comes
 * next; the flag changes even when no animator is set.
 */
#include "gameplay/setting_animation.hpp"

#include <engine/audio/audio_source.hpp>

#include "frontend/main_menu.hpp"

namespace game {

void SettingAnimation::describe(engine::TypeBuilder<SettingAnimation>& t) {
    t.setting("_animator", &SettingAnimation::_animator);
    t.setting("animationtriger", &SettingAnimation::animationtriger);
    t.setting("_MainMenu", &SettingAnimation::_MainMenu);
    t.operation("settingtoggle", &SettingAnimation::settingtoggle);
}

void SettingAnimation::settingtoggle() {
    if (animationtriger) {
        if (_animator) {
            // Closing leaves "run" true, since the other branch plays its state directly.
            _animator->SetBool("run", true);
            _animator->Play("down");
        }
        animationtriger = false;
    } else {
        if (_animator) _animator->Play("reverse");
        animationtriger = true;
    }
    if (MainMenu::Sound && _MainMenu && _MainMenu->ButtonClickSound)
        _MainMenu->ButtonClickSound->Play();
}

}  // namespace game
