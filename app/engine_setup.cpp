/*
 * Turns the parsed options into a set-up runtime, then decides which frames are drawn and when the
 * screenshot is saved. start has to come first; run_session then calls set_headless_run_length for
 * a headless run, before_frame and after_frame around each frame, and finish at the end. These
 * calls share drawn_frame_, last_drawn_ and screenshot_taken_, from which finish works out whether
 * a picture is still owed.
 */
#include "engine_setup.hpp"

#include <algorithm>

#include "calendar/claim_time_culture.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/display.hpp"
#include "frontend/display_settings.hpp"
#include "platform/attribution.hpp"
#include "platform/house_ads.hpp"
#include "platform/screen_info.hpp"
#include "platform/services.hpp"
#include "runtime_setup.hpp"

namespace app {

// run_session hands the runtime its preference store before this call and reads the scene build
// order after it. A false return leaves the earlier steps installed, so the caller has to give up
// the run.
bool EngineSetup::start(std::string& error) {
    game::RuntimeOptions setup;
    setup.engine.purpose =
        options_.headless ? engine::RunPurpose::Headless : engine::RunPurpose::Window;
    setup.engine.offscreen = options_.screenshot.has_value();
    setup.engine.window_width = options_.window_width;
    setup.engine.window_height = options_.window_height;
    setup.engine.accelerated = options_.accelerated;
    setup.engine.device.system_memory_mb = options_.device_memory;
    setup.engine.device.model = options_.device_model;
    setup.engine.device.offline = options_.offline;
    setup.engine.now = options_.now;
    setup.content_dir = options_.content_dir;
    setup.events_out = options_.events_out;
    platform::ServiceOptions services;
    services.headless = options_.headless;
    services.remote_config = options_.remote_config;
    services.bundled_remote_config = options_.content_dir + "/services/remote_config.json";
    services.services_unavailable = options_.services_unavailable;
    services.analytics_fail = options_.analytics_fail;
    services.consent_region =
        options_.consent_eea ? platform::ConsentRegion::EEA : platform::ConsentRegion::Other;
    if (options_.device_id) services.device_id = *options_.device_id;
    services.offline = options_.offline;
    setup.services = services;
    if (!game::setup_runtime(rt_, setup, error)) return false;
    // parse_options has already refused unknown names; a name not found here would leave the
    // current culture as it was.
    if (auto culture = game::ClaimTimeCulture::find(options_.culture))
        game::ClaimTimeCulture::set_current(*culture);

    platform::Attribution::install(rt_, options_.attribution_out);
    platform::HouseAdOptions ads;
    auto settings =
        platform::HouseAdSettings::load(options_.content_dir + "/services/ad_network.json", &error);
    if (!settings) return false;
    ads.settings = *settings;
    ads.mode = platform::house_ad_mode(options_.ads).value_or(platform::HouseAdMode::fill);
    ads.close =
        platform::house_ad_close(options_.ads_close).value_or(platform::HouseAdClose::complete);
    ads.headless = options_.headless;
    platform::HouseAdNetwork::install(rt_, ads);

    platform::ScreenInfo::set_mobile(options_.mobile);
    if (options_.safe_area) {
        // The option speaks of the window; the game sees its 9:16 screen inside it, so the safe
        // area is what of it falls on that screen.
        const auto& a = *options_.safe_area;
        // With the screen at x 230, y 0 and 540x960 in size, the option 100,0,500,960 gives left
        // 230 and right min(600, 770) = 600, so the game gets the area 0,0,370,960, measured from
        // its own screen's corner.
        const engine::Rect screen = engine::game_viewport_in_window(rt_);
        const float left = std::max(static_cast<float>(a[0]), screen.x);
        const float bottom = std::max(static_cast<float>(a[1]), screen.y);
        const float right = std::min(static_cast<float>(a[0] + a[2]), screen.x + screen.w);
        const float top = std::min(static_cast<float>(a[1] + a[3]), screen.y + screen.h);
        // An area that merely touches the screen's edge has no width or height left and is refused
        // too.
        if (right <= left || top <= bottom) {
            error = "--safe-area: the area lies outside the game's screen";
            return false;
        }
        platform::ScreenInfo::set_safe_area(
            {left - screen.x, bottom - screen.y, right - left, top - bottom});
    }
    return true;
}

void EngineSetup::set_headless_run_length(long long frames) {
    if (!options_.headless || !options_.screenshot) return;
    // Drawing is switched off for the whole run; before_frame turns it on again for this one
    // frame. In other runs drawn_frame_ stays empty and before_frame leaves drawing alone.
    drawn_frame_ = options_.at_frame ? *options_.at_frame : frames;
    engine::set_frame_drawing(rt_, false);
}

void EngineSetup::before_frame(long long frame) {
    if (drawn_frame_) {
        const bool draw = frame == *drawn_frame_;
        engine::set_frame_drawing(rt_, draw);
        if (draw) last_drawn_ = frame;
    }
    const bool awake = game::DisplaySettings::screen_never_sleeps();
    // The optional is empty before the first frame and equals neither true nor false, so the first
    // call applies the wish whatever it is.
    if (screen_awake_applied_ == awake) return;
    screen_awake_applied_ = awake;
    if (engine::keep_screen_awake(rt_, awake))
        engine::log::debug("screen {}", awake ? "kept awake" : "may sleep");
}

std::chrono::microseconds EngineSetup::frame_budget() const {
    constexpr int kLoopFrameRate = 60;
    const int asked = game::DisplaySettings::target_frame_rate();
    const int rate = asked > 0 ? asked : kLoopFrameRate;
    // Integer division drops the fraction: 60 a second gives 16666 microseconds, 30 gives 33333.
    return std::chrono::microseconds(1'000'000 / rate);
}

void EngineSetup::after_frame(long long frame) {
    if (!options_.screenshot || !options_.at_frame || screenshot_taken_ ||
        frame != *options_.at_frame)
        return;
    // Set before saving, so a failed save is not tried again; finish reports it from
    // screenshot_error_.
    screenshot_taken_ = true;
    if (engine::save_screenshot(rt_, *options_.screenshot, screenshot_error_))
        engine::log::info("screenshot of frame {} written to {}", frame, *options_.screenshot);
}

bool EngineSetup::finish(long long frames_run, std::string& error) {
    if (!options_.screenshot) return true;
    if (!screenshot_taken_) {
        if (options_.at_frame) {
            error = "--screenshot: the run ended after " + std::to_string(frames_run) +
                    " frames, before frame " + std::to_string(*options_.at_frame);
            return false;
        }
        screenshot_taken_ = true;
        // A run that stopped early (the game quit) never reached the frame it was to draw.
        if (drawn_frame_ && last_drawn_ != frames_run && frames_run > 0)
            engine::draw_frame_now(rt_);
        if (!engine::save_screenshot(rt_, *options_.screenshot, screenshot_error_)) {
            error = screenshot_error_;
            return false;
        }
        engine::log::info("screenshot of frame {} written to {}", frames_run, *options_.screenshot);
        return true;
    }
    if (!screenshot_error_.empty()) {
        error = screenshot_error_;
        return false;
    }
    return true;
}

}  // namespace app
