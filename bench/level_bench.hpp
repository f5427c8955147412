#pragma once
// The rope benchmark level shared by the frame benchmarks: the shipped Level03, run as the game
// runs it, with a post on the line from the anchor to the hand's sweep and small walls along the
// bottom up to 40, and the hand held and swept to and fro past the post, so the rope wraps round
// it and unwraps again on every sweep.
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/setup.hpp"
#include "engine/store/prefs.hpp"
#include "gameplay/rope.hpp"
#include "platform/house_ads.hpp"
#include "runtime_setup.hpp"
#include "services/ads_calling_manager.hpp"
#include "services/ads_manager.hpp"
#include "services/fire_base_initialization.hpp"
#include "services/gdpr_script.hpp"
#include "services/initialize_gaming_services.hpp"

namespace bench {

class LevelBench {
  public:
    static constexpr long kSweepFrames = 120;
    static constexpr float kDt = 1.0f / 60;

    /// `drawn`: every frame is drawn off-screen into a 540x960 surface, as a window shows it.
    /// `with_services`: the outside services run too (remote configuration, consent, online
    /// services), on the splash's services object, once they have answered.
    /// `with_ads` (with the services): the house ad network, its bottom banner shown.
    bool start(bool drawn, std::string& error, bool with_services = false, bool with_ads = false) {
        rt.set_prefs(engine::Prefs::in_memory());
        game::RuntimeOptions setup;
        setup.engine.purpose = engine::RunPurpose::Headless;
        setup.engine.offscreen = drawn;
        setup.content_dir = GRABLINE_CONTENT_DIR;
        if (with_services) setup.services = platform::ServiceOptions{};
        if (!game::setup_runtime(rt, setup, error)) return false;
        if (with_ads) platform::HouseAdNetwork::install(rt, platform::HouseAdOptions{});
        const auto& order = rt.scenes().build_order();
        const int index = rt.scenes().build_index_of("Level03");
        if (index < 0) {
            error = "no Level03 in the build order";
            return false;
        }
        if (!rt.load_scene_now(order[static_cast<std::size_t>(index)], index, error)) return false;
        fill_level();
        rt.run_frame(kDt);
        if (with_services) {
            engine::GameObject& services = rt.scenes().active()->create_object("Services");
            services.add_component<game::adsManager>();
            services.add_component<game::FireBaseInitialization>();
            services.add_component<game::GDPRScript>();
            services.add_component<game::AdsCallingManager>();
            services.add_component<game::InitializeGamingServices>();
            for (int i = 0; i < 180; ++i) rt.run_frame(kDt);
        }
        if (with_ads) {
            game::adsManager::Instance->RequestBannerAd();
            for (int i = 0; i < 90; ++i) rt.run_frame(kDt);
            if (!(platform::AdNetwork::current().bottom_banner_height() > 0)) {
                error = "the bottom banner is not shown";
                return false;
            }
        }
        camera_ = engine::Camera::main();
        if (!camera_) {
            error = "the level has no main camera";
            return false;
        }
        rt.hooks().input.add([this](engine::Runtime& r) { drag(r); });
        // Onto the sweep: the first bends made, every cache filled.
        for (long i = 0; i < 2 * kSweepFrames; ++i) frame();
        if (!game::Rope::_instance) {
            error = "the level has no rope";
            return false;
        }
        return true;
    }

    void frame() {
        ++frame_;
        rt.run_frame(kDt);
    }

    long frames() const { return frame_; }

    engine::Runtime rt{7};

  private:
    void fill_level() {
        engine::Scene& scene = *rt.scenes().active();
        engine::GameObject& post = scene.create_object("Post");
        post.set_layer(kWallLayer);
        post.transform().set_position({-1.5f, -2.0f, 0});
        post.add_component<engine::BoxCollider>().size = {0.4f, 0.4f, 1};
        int walls = 0;
        const std::function<void(const engine::GameObject&)> count =
            [&](const engine::GameObject& o) {
                walls += static_cast<int>(o.get_components<engine::BoxCollider>().size());
                for (const auto& child : o.children()) count(*child);
            };
        for (const auto& root : scene.roots()) count(*root);
        for (int i = 0; walls < 40; ++i, ++walls) {
            engine::GameObject& wall = scene.create_object("ExtraWall");
            wall.set_layer(kWallLayer);
            wall.transform().set_position({-4.2f + 0.6f * static_cast<float>(i % 15),
                                           -6.6f - 0.3f * static_cast<float>(i / 15), 0});
            wall.add_component<engine::BoxCollider>().size = {0.2f, 0.2f, 1};
        }
    }

    /// Along y = -4 from x = -4.2 to -2 and back, the press held from the first frame.
    void drag(engine::Runtime& r) {
        const float t = static_cast<float>(frame_ % kSweepFrames) / kSweepFrames;
        const float x = -4.2f + 2.2f * (t < 0.5f ? 2 * t : 2 - 2 * t);
        if (!pressed_) {
            r.input().pointer_down(camera_->WorldToScreenPoint({-3.4f, -4.0f, 0}).xy());
            pressed_ = true;
        } else {
            r.input().pointer_move(camera_->WorldToScreenPoint({x, -4.0f, 0}).xy());
        }
    }

    static constexpr int kWallLayer = 8;
    engine::Camera* camera_ = nullptr;
    bool pressed_ = false;
    long frame_ = 0;
};

/// Counts the rope's wraps and unwraps over the frames a benchmark runs.
class BendCounter {
  public:
    BendCounter() : points_(points_now()) {}
    void after_frame() {
        const std::size_t now = points_now();
        wraps_ += now > points_;
        unwraps_ += now < points_;
        points_ = now;
    }
    long wraps() const { return wraps_; }
    long unwraps() const { return unwraps_; }

  private:
    static std::size_t points_now() {
        const auto& rope = game::Rope::_instance;
        return rope ? rope->ropePositions().size() : 0;
    }
    std::size_t points_;
    long wraps_ = 0, unwraps_ = 0;
};

}  // namespace bench
