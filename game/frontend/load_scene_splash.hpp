#pragma once
// The splash scene's controller: sets the display from the device's class, writes the
// first-launch audio and vibration settings, shows the loading screen and holds the handlers
// of the splash's buttons (accept, open a link, tick a box).
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class LoadSceneSplash : public engine::Component {
  public:
    /// Devices with at least this much memory (MB) get the better quality and 60 frames/s.
    static constexpr int kHighEndMemoryMb = 3400;
    static constexpr int kHighEndFrameRate = 60;

    /// The loading screen; holds the loading bar.
    engine::Ref<engine::GameObject> Loading;
    /// The privacy notice shown on the splash.
    engine::Ref<engine::GameObject> PrivacyPanel;
    engine::Ref<engine::AudioSource> ClickSound;

    static void describe(engine::TypeBuilder<LoadSceneSplash>& t);

    /// The device class: quality level and frame rate from the device's memory.
    void Awake() override;
    /// Loading screen; a returning player skips the notice, a new one gets the default settings.
    void Start() override;

    /// The accept button: the player is past the splash.
    void Updater();
    /// A link button: opens `Name` in the browser.
    void OpenLink(const std::string& Name);
    /// A tick box: the click only.
    void TickActive();

  private:
    void play_click();
};

}  // namespace game
