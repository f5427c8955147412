#include "frontend/main_menu.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/runtime.hpp"
#include "flow/stored_keys.hpp"

namespace game {

void MainMenu::describe(engine::TypeBuilder<MainMenu>& t) {
    t.field("ButtonClickSound", &MainMenu::ButtonClickSound);
    t.operation("PlayClick", &MainMenu::PlayClick);
    t.operation("PlayAudioButton", &MainMenu::PlayAudioButton);
}

void MainMenu::Start() {
    engine::time().set_time_scale(1.0f);
    Sound = keys::Sound.get() == 1;
    Music = keys::Music.get() == 1;
    Vibration = keys::Vibrate.get() == 1;
}

void MainMenu::PlayAudioButton() {
    if (Sound && ButtonClickSound) ButtonClickSound->Play();
}

void MainMenu::PlayClick() {
    PlayAudioButton();
    start_sequence(Play());
}

engine::Sequence MainMenu::Play() {
    co_await engine::wait_seconds(0.1f);
    // Level n is the scene at build index n + 1: the next level after "CurrentLevel" is at + 2.
    const int index = keys::CurrentLevel.get() + 2;
    engine::scenes().load_async(index < 102 ? index : 101);
}

}  // namespace game
