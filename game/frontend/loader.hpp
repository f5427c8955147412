#pragma once
// The first-run gate: welcome, privacy acceptance and loading panels. Accepting the privacy
// notice is recorded once and for all; on every later start the gate goes straight to the
// loading screen. The low-end device gate reads the record.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"

namespace engine {
class AudioClip;
}

namespace game {

class Loader : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Welcome;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> PrivacyPanel;
    /// Resource path of the click played by the daily-reward back button.
    std::string ButtonClick;

    static void describe(engine::TypeBuilder<Loader>& t);

    void Awake() override;
    /// An accepted notice goes straight to loading; otherwise the notice is shown.
    void Start() override;

    // Button handlers.
    void PrivacyAccepted();
    void WelcomeContinue();
    /// Shows the loading screen and clicks at the stored sound-effects volume.
    void DailyRewardBack();
    /// Loads the main menu.
    void Continue();

  private:
    std::shared_ptr<const engine::AudioClip> click_;
};

}  // namespace game
