/*
 * Moves between the welcome, privacy and loading panels, with the stored FirstTimeInstall key
 * deciding at Start whether the notice is still needed. Both the accept button and a returning
 * player's Start go through PrivacyAccepted, which stores the key and swaps the notice for the
 * loading panel. Awake prepares the clip that DailyRewardBack plays later.
 */
#include "frontend/loader.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/resources.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/display_settings.hpp"

namespace game {

namespace {

void set_shown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->set_active(shown);
}

}  // namespace

void Loader::describe(engine::TypeBuilder<Loader>& t) {
    t.setting("Welcome", &Loader::Welcome)
        .setting("Loading", &Loader::Loading)
        .setting("PrivacyPanel", &Loader::PrivacyPanel)
        .setting("ButtonClick", &Loader::ButtonClick)
        .operation("PrivacyAccepted", &Loader::PrivacyAccepted)
        .operation("WelcomeContinue", &Loader::WelcomeContinue)
        .operation("DailyRewardBack", &Loader::DailyRewardBack)
        .operation("Continue", &Loader::Continue);
}

void Loader::Awake() {
    // With no path set, click_ stays null and DailyRewardBack shows its panel without a sound.
    if (ButtonClick.empty()) return;
    click_ = engine::Resources::LoadAudioClip(ButtonClick);
    if (!click_)
        engine::log::error("Loader on \"{}\": no sound \"{}\" in the resources",
                           game_object().path(), ButtonClick);
}

void Loader::Start() {
    if (keys::FirstTimeInstall.get() != 0) {
        // Reuses the button's handler, so the key is simply stored as 1 again.
        PrivacyAccepted();
    } else {
        set_shown(Welcome, false);
        set_shown(PrivacyPanel, true);
    }
    DisplaySettings::set_screen_never_sleeps(true);
}

void Loader::PrivacyAccepted() {
    keys::FirstTimeInstall.set(1);
    set_shown(PrivacyPanel, false);
    set_shown(Loading, true);
}

void Loader::WelcomeContinue() {
    set_shown(Welcome, false);
    set_shown(PrivacyPanel, true);
}

void Loader::DailyRewardBack() {
    set_shown(Loading, true);
    if (!click_) return;
    const engine::Camera* camera = engine::Camera::main();
    // The click is placed at the main camera; without one it falls back to a value-initialised
    // position.
    const engine::Vec3 at = camera ? camera->transform().position() : engine::Vec3{};
    // Silent until the menu's sound switch has stored a volume.
    engine::AudioSource::PlayClipAtPoint(click_, at, keys::GameSounds.get());
}

void Loader::Continue() {
    engine::scenes().load_async("MainMenu");
}

}  // namespace game
