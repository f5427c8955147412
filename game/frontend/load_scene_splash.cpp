#include "frontend/load_scene_splash.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/runtime.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/display_settings.hpp"
#include "platform/device.hpp"
#include "platform/url_opener.hpp"

namespace game {

void LoadSceneSplash::describe(engine::TypeBuilder<LoadSceneSplash>& t) {
    t.field("Loading", &LoadSceneSplash::Loading)
        .field("PrivacyPanel", &LoadSceneSplash::PrivacyPanel)
        .field("ClickSound", &LoadSceneSplash::ClickSound)
        .operation("Updater", &LoadSceneSplash::Updater)
        .operation("OpenLink", &LoadSceneSplash::OpenLink)
        .operation("TickActive", &LoadSceneSplash::TickActive);
}

void LoadSceneSplash::Awake() {
    if (platform::Device::systemMemorySize() >= kHighEndMemoryMb) {
        DisplaySettings::set_quality_level(1);
        DisplaySettings::set_target_frame_rate(kHighEndFrameRate);
    } else {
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

void LoadSceneSplash::report(nlohmann::json& out) const {
    DisplaySettings::report(out);
    auto& splash = out["splash"];
    splash["noticeShown"] = PrivacyPanel && PrivacyPanel->active_in_hierarchy();
    splash["loadingShown"] = Loading && Loading->active_in_hierarchy();
}

}  // namespace game
