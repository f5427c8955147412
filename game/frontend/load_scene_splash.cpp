/*
 * Chooses display settings from the device's memory, then prepares the splash for a new or a
 * returning install, told apart by the stored FirstTimeInstallOnDevice key. Awake touches only
 * DisplaySettings; Start reads the key, and Updater sets it to 1, so later starts take the
 * returning branch. No scene is loaded here.
 */
#include "frontend/load_scene_splash.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/runtime.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/display_settings.hpp"
#include "platform/device.hpp"
#include "platform/url_opener.hpp"

namespace game {

void LoadSceneSplash::describe(engine::TypeBuilder<LoadSceneSplash>& t) {
    t.setting("Loading", &LoadSceneSplash::Loading)
        .setting("PrivacyPanel", &LoadSceneSplash::PrivacyPanel)
        .setting("ClickSound", &LoadSceneSplash::ClickSound)
        // The run's display wishes, which the splash sets from the device class.
        .static_field("qualityLevel", &DisplaySettings::quality_level)
        .static_field("targetFrameRate", &DisplaySettings::target_frame_rate)
        .static_field("screenNeverSleeps", &DisplaySettings::screen_never_sleeps)
        .operation("Updater", &LoadSceneSplash::Updater)
        .operation("OpenLink", &LoadSceneSplash::OpenLink)
        .operation("TickActive", &LoadSceneSplash::TickActive);
}

void LoadSceneSplash::Awake() {
    // The limit is inclusive: 3400 MB gets level 1 and 60 frames per second, 3399 MB gets level 0.
    if (platform::Device::systemMemorySize() >= kHighEndMemoryMb) {
        DisplaySettings::set_quality_level(1);
        DisplaySettings::set_target_frame_rate(kHighEndFrameRate);
    } else {
        // The frame rate is left alone here, so on a fresh run it stays at kDefaultFrameRate.
        DisplaySettings::set_quality_level(0);
    }
}

void LoadSceneSplash::Start() {
    if (keys::FirstTimeInstallOnDevice.get() != 0) {
        if (Loading) Loading->set_active(true);
        if (PrivacyPanel) PrivacyPanel->set_active(false);
        engine::time().set_time_scale(1.0f);
        return;
    }
    // A brand-new install: everything on until the player says otherwise.
    if (Loading) Loading->set_active(true);
    // Repeated at each start until Updater has stored the key, overwriting whatever these three
    // switches held.
    keys::Vibrate.set(1);
    keys::Sound.set(1);
    keys::Music.set(1);
}

void LoadSceneSplash::Updater() {
    play_click();
    if (Loading) Loading->set_active(true);
    keys::FirstTimeInstallOnDevice.set(1);
    engine::time().set_time_scale(1.0f);
}

void LoadSceneSplash::OpenLink(const std::string& Name) {
    play_click();
    platform::UrlOpener::Open(Name);
}

void LoadSceneSplash::TickActive() {
    play_click();
}

void LoadSceneSplash::play_click() {
    if (ClickSound) ClickSound->Play();
}

}  // namespace game
