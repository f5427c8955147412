#pragma once
// A small game world built in code for the level-flow tests: a splash scene that holds the ad
// manager (it survives every load), the main menu, and 100 level scenes at build indexes 2 to
// 101, each with a camera, a hidden rope, the in-play interface, both result panels, the
// level's result objects, sounds and the level handler with its game manager.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text.hpp"
#include "flow/game_manager.hpp"
#include "flow/level_handler.hpp"
#include "game/services/test_ad_network.hpp"
#include "gameplay/rope.hpp"
#include "platform/analytics.hpp"
#include "services/ads_manager.hpp"

namespace game::test {

struct LevelWorldOptions {
    bool with_ads_manager = true;
    bool offline = false;
    std::optional<int> system_memory_mb{};
    /// Orthographic size of a level's camera, by build index (5 where not given).
    std::map<int, float> camera_sizes{};
    std::uint64_t seed = 7;
};

class LevelWorld {
  public:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr int kMainMenuIndex = 1;

    explicit LevelWorld(LevelWorldOptions options = {});
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    /// Loads level `level` (build index level + 1) and runs its first frame.
    void open_level(int level);

    void run_frames(int n);
    /// Runs frames of `dt` until `done` holds; returns the game seconds that took, or -1 after
    /// `limit_seconds`.
    double seconds_until(const std::function<bool()>& done, double limit_seconds = 5.0,
                         float dt = kDt);

    // The active level's parts.
    LevelHandler& handler();
    GameManager& manager();
    engine::GameObject& object(const std::string& path);
    engine::Camera& camera();
    engine::Text& title();
    engine::AudioSource& sound(const std::string& name);
    Rope& rope();

    int active_index() { return rt.scenes().active_build_index(); }

    engine::Runtime rt;
    platform::LocalAnalytics* analytics = nullptr;
    TestAdNetwork* network = nullptr;
    /// The ad manager made by the splash scene (empty without one).
    engine::Ref<adsManager> ads;

  private:
    std::unique_ptr<engine::Scene> build(const engine::SceneEntry& entry, int index);

    LevelWorldOptions options_;
    std::filesystem::path sounds_;
    std::string previous_resources_root_;
};

/// "Level01" ... "Level100".
std::string level_scene_name(int level);

}  // namespace game::test
