#pragma once
// The one place where a level's outcome is decided. The rope calls Level_Complete when the hand
// has brought the goal back to the anchor and Level_Failed when the rope or the hand touches a
// hazard; the game manager calls Level_Complete when the player skips the level. Either call
// swaps the gameplay objects for the result objects, plays the result music and starts the game
// manager's sequence for that outcome on this component (so it ends if this object is hidden).
//
// This object must stay active for the whole level (it is not one of its GamePlay objects).
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"

namespace game {

/// The outcome a level handler has raised most recently.
enum class LevelOutcome { None, Won, Lost };

}  // namespace game

template <>
struct engine::EnumNames<game::LevelOutcome> {
    static constexpr std::pair<game::LevelOutcome, const char*> values[] = {
        {game::LevelOutcome::None, "None"},
        {game::LevelOutcome::Won, "Won"},
        {game::LevelOutcome::Lost, "Lost"},
    };
};

namespace game {

class LevelHandler : public engine::Component {
  public:
    /// The level's number, from 1: stored as the last completed level, sent with the events.
    int Level = 0;
    /// Shown when the level is won.
    std::vector<engine::Ref<engine::GameObject>> LevelComplete;
    /// Shown when the level is lost.
    std::vector<engine::Ref<engine::GameObject>> LevelFailed;
    /// Hidden on either outcome; element 0 is also shown when the level starts. Holds the
    /// rope-and-hand object, so hiding it ends the rope's per-frame step.
    std::vector<engine::Ref<engine::GameObject>> GamePlay;
    /// The key under which a completed level stores 1, and, upper-cased, the level's title.
    std::string LevelName;
    engine::Ref<engine::AudioSource> LevelCompleteMusic;
    engine::Ref<engine::AudioSource> LevelFailedMusic;
    /// Kept for the scenes that set it; nothing reads it.
    engine::Ref<engine::GameObject> CompleteParticle;

    static void describe(engine::TypeBuilder<LevelHandler>& t);

    void Start() override;

    /// The level is won. Every call runs all of its steps again (no guard).
    void Level_Complete();
    /// The level is lost. Every call runs all of its steps again (no guard).
    void Level_Failed();

    LevelOutcome outcome() const { return outcome_; }

  private:
    LevelOutcome outcome_ = LevelOutcome::None;
};

/// "none", "won" or "lost".

}  // namespace game
