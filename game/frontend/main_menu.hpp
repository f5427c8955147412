#pragma once
// The main menu's controller. Its class-level switches are the game's audio and vibration
// settings: sound effects play only while Sound is set, the device vibrates only while
// Vibration is set. They are false until the menu or a level has started and loaded them from
// the store.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/sequence.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class MainMenu : public engine::Component {
  public:
    static inline bool Sound = false;
    static inline bool Music = false;
    static inline bool Vibration = false;

    engine::Ref<engine::AudioSource> ButtonClickSound;

    static void describe(engine::TypeBuilder<MainMenu>& t);

    /// Menu start: normal speed, and the audio and vibration switches from the store.
    void Start() override;

    /// The Play button: the click, then the next level to play after 0.1 s.
    void PlayClick();
    /// Plays the click when sound is on.
    void PlayAudioButton();

  private:
    engine::Sequence Play();
};

}  // namespace game
