#pragma once
// The level screen's manager: prepares the screen when the level starts, runs the sequences
// that follow a won or a lost level (interstitial, result panel, stored progress, analytics),
// zooms the camera out while the result is shown and offers the screen's buttons. After level
// 100 the game runs an endless mode of randomly chosen levels under a running level number.
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/text.hpp"
#include "flow/level_handler.hpp"

namespace game {

/// x mod f with the sign of x, as the interstitial pacing uses it: f = 0 gives x itself (so a
/// frequency of 0 never matches a level above 2) and f = -1 matches every level.
int pacing_mod(int x, int f);

class GameManager : public engine::Component {
  public:
    /// The live game manager of the level; set when the level starts.
    static engine::Ref<GameManager> _instance;

    /// The level's in-play interface: shown at start, hidden when a result panel is shown.
    engine::Ref<engine::GameObject> GamePlay;
    /// The won-level panel.
    engine::Ref<engine::GameObject> GameComplete;
    /// The lost-level panel.
    engine::Ref<engine::GameObject> GameFailed;
    /// The level's title.
    engine::Ref<engine::Text> LevelNo;
    engine::Ref<LevelHandler> _LevelHandler;
    /// The level has ended and its result panel is up: the camera zooms out.
    bool LevelComplete = false;
    /// Orthographic size the camera zooms out to once the level has ended (set at start).
    float TargetOrthosize = 0.0f;
    /// Rate of the zoom-out, per second.
    float LerpTime = 3.0f;
    /// The click of the level screen's buttons.
    engine::Ref<engine::AudioSource> PlayButtonSound;

    static void describe(engine::TypeBuilder<GameManager>& t);

    void Start() override;
    /// The zoom-out, after every per-frame step of the frame.
    void LateUpdate() override;

    // Button handlers.
    /// Goes to the next level, or to a random one in the endless mode; `_name` is not used.
    void NextLevel(const std::string& _name);
    /// Reloads the level 0.1 s later.
    void Restart();
    /// Back to the main menu 0.1 s later, while the hand is free.
    void Home();
    /// The result panels' Home: leaves for the level selection whatever the hand did. Home
    /// stays in the level after the hand touched a hazard, which would leave the lost panel's
    /// Home button dead.
    void LeaveLevel();
    /// The level counts as won.
    void SkipLevel();
    /// Shows the outline around the hand.
    void Hint();
    /// Sends the analytics event `_event` while ads are allowed; a failure is logged.
    void SendLogs(const std::string& _event);

    // The sequences after an outcome; the level handler starts and hosts them.
    engine::Sequence CompleteLevel();
    engine::Sequence FailedLevel();

    /// Which result panel is up.
    LevelOutcome panel() const { return panel_; }

  private:
    engine::Sequence reload();
    engine::Sequence HomeChalo();
    engine::Sequence LeaveForMenu();

    void play_click();
    void show_result_panel(LevelOutcome outcome);

    LevelOutcome panel_ = LevelOutcome::None;
};

}  // namespace game
