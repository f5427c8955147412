#pragma once
// A headless run for the front end: the real build order by name (splash, menu, 100 levels,
// the test scene), scenes that the fixture builds empty and counts, sound with the game's own
// click, the canvases' pointer routing, a memory-only analytics service, and the process-wide
// state of the front end put back before every test.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/device/device_services.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/resources.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/event_system.hpp"
#include "frontend/canvas_helper.hpp"
#include "frontend/display_settings.hpp"
#include "frontend/main_menu.hpp"
#include "platform/analytics.hpp"
#include "platform/screen_info.hpp"
#include "platform/url_opener.hpp"
#include "runtime_setup.hpp"
#include "services/ads_manager.hpp"

namespace game::test {

/// A child that the scene starts with shown or hidden.
inline engine::GameObject& child(engine::GameObject& parent, const std::string& name,
                                 bool shown = true) {
    engine::GameObject& o = parent.create_child(name);
    o.set_active(shown);
    return o;
}

/// A source of the game's click sound on a new child of `parent`.
inline engine::AudioSource& click_source(engine::GameObject& parent,
                                         const std::string& name = "Click") {
    engine::AudioSource& source = parent.create_child(name).add_component<engine::AudioSource>();
    source.clipPath = "Sounds/click";
    source.set_clip(engine::Resources::LoadAudioClip("Sounds/click"));
    return source;
}

class FrontendTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        screen_width_ = engine::Screen::width();
        screen_height_ = engine::Screen::height();
        engine::Screen::set_size(540, 960);
        previous_root_ = engine::Resources::root();
        engine::Resources::set_root(std::string(GRABLINE_CONTENT_DIR) + "/resources");
        reset_front_end_state();

        std::string error;
        ASSERT_TRUE(setup_runtime(rt, {}, error)) << error;
        set_device_memory(4096);
        analytics = platform::Analytics::local();

        std::vector<engine::SceneEntry> order{{"Splash", "splash"}, {"MainMenu", "menu"}};
        for (int level = 1; level <= 100; ++level)
            order.push_back({fmt::format("Level{:02}", level), "level"});
        order.push_back({"istest", "istest"});
        rt.scenes().set_build_order(std::move(order));
        rt.scenes().set_reader([](const engine::SceneEntry&) {
            return engine::SceneSource{std::make_shared<int>(0), ""};
        });
        rt.scenes().set_builder([this](const engine::SceneEntry& entry, int index,
                                       const engine::SceneSource&, std::string&) {
            built.push_back(entry.name);
            return std::make_unique<engine::Scene>(entry.name, index);
        });
        rt.activate_scene(std::make_unique<engine::Scene>("MainMenu", 1));
        engine::GameObject& camera = scene().create_object("Main Camera");
        camera.set_tag("MainCamera");
        camera.add_component<engine::Camera>();
    }

    void TearDown() override {
        engine::Resources::set_root(previous_root_);
        engine::Screen::set_size(screen_width_, screen_height_);
        reset_front_end_state();
    }

    void set_device_memory(int megabytes) {
        engine::DeviceOverrides device;
        device.system_memory_mb = megabytes;
        engine::install_device(rt, device, /*headless=*/true);
    }

    static void reset_front_end_state() {
        MainMenu::Sound = MainMenu::Music = MainMenu::Vibration = false;
        CanvasHelper::reset_shared_state();
        DisplaySettings::reset();
        platform::UrlOpener::clear_opened();
        platform::ScreenInfo::clear_safe_area();
        platform::ScreenInfo::set_mobile(false);
    }

    engine::Scene& scene() { return *rt.scenes().active(); }
    engine::GameObject& object(const std::string& name) { return scene().create_object(name); }
    adsManager& add_ads_manager() { return object("Ads").add_component<adsManager>(); }

    void frame() { rt.run_frame(kDt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void run_seconds(double seconds) { frames(static_cast<int>(seconds / kDt + 0.5)); }

    std::vector<std::string> events() const { return analytics->event_names(); }
    /// Scenes built by loads since the start of the test, in order.
    std::vector<std::string> built;

    engine::Runtime rt{5};
    platform::LocalAnalytics* analytics = nullptr;

  private:
    int screen_width_ = 0, screen_height_ = 0;
    std::string previous_root_;
};

}  // namespace game::test
