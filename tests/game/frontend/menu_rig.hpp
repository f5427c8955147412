#pragma once
// A main menu built in code: its panels, the toggles' off and on icons, seven pages with their
// dots, a next-level marker per level, the shop's badge, a click and a music source.
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/resources.hpp"
#include "frontend/main_menu.hpp"

namespace game::test {

struct MenuRig {
    engine::GameObject* root = nullptr;
    MainMenu* menu = nullptr;
    engine::AudioSource* click = nullptr;
    engine::AudioSource* music = nullptr;

    /// Builds the menu in `scene`; its Start runs at the next frame.
    explicit MenuRig(engine::Scene& scene) {
        root = &scene.create_object("Menu");
        menu = &root->add_component<MainMenu>();
        click = &source("Click", "Sounds/click");
        music =
            &source("Music", "Sounds/level_complete");  // any clip long enough to still be playing
        menu->ButtonClickSound = click;
        menu->MusicSound = music;
        menu->SoundONOff = icons("Sound");
        menu->MusicONOff = icons("Music");
        menu->VibrateON = icons("Vibrate");
        menu->MainMenuPanel = &root->create_child("MainMenuPanel");
        menu->LevelSelection = &hidden(root->create_child("LevelSelection"));
        menu->HandsShop = &hidden(root->create_child("HandsShop"));
        menu->DailyRewards = &hidden(root->create_child("DailyRewards"));
        engine::GameObject& dots = menu->LevelSelection->create_child("Dots");
        for (int p = 0; p < MainMenu::kPageCount; ++p) {
            // Every page and dot starts shown: opening the panel must leave exactly one.
            menu->LevelsShows.push_back(
                &menu->LevelSelection->create_child("Page" + std::to_string(p)));
            menu->DotsShows.push_back(&dots.create_child("Dot" + std::to_string(p)));
        }
        for (int level = 1; level <= MainMenu::kLevelCount; ++level) {
            engine::GameObject& page =
                *menu->LevelsShows[static_cast<std::size_t>((level - 1) / 15)].get();
            menu->Current.push_back(&hidden(
                page.create_child("Level" + std::to_string(level)).create_child("Current")));
        }
        menu->ShopRedDot = &hidden(root->create_child("ShopRedDot"));
        menu->PrivacyPolicyLink = "https://grabline.example/privacy";
        menu->LumvarraAdLink = "https://store.example/lumvarra";
        menu->TolliskAdLink = "https://store.example/tollisk";
        menu->QuibletAdLink = "https://store.example/quiblet";
    }

    engine::GameObject& page(int p) const {
        return *menu->LevelsShows[static_cast<std::size_t>(p)].get();
    }
    engine::GameObject& dot(int p) const {
        return *menu->DotsShows[static_cast<std::size_t>(p)].get();
    }
    engine::GameObject& marker(int level) const {
        return *menu->Current[static_cast<std::size_t>(level - 1)].get();
    }
    /// Pages shown, as their numbers.
    std::vector<int> shown_pages() const { return shown(menu->LevelsShows); }
    std::vector<int> shown_dots() const { return shown(menu->DotsShows); }
    /// Levels whose marker is shown.
    std::vector<int> marked_levels() const {
        std::vector<int> out;
        for (int level = 1; level <= MainMenu::kLevelCount; ++level)
            if (marker(level).active_self()) out.push_back(level);
        return out;
    }
    /// "off", "on", or "both"/"none" for a broken toggle.
    static std::string icon_state(const std::vector<engine::Ref<engine::GameObject>>& icons) {
        const bool off = icons[0]->active_self(), on = icons[1]->active_self();
        if (off && on) return "both";
        if (off) return "off";
        if (on) return "on";
        return "none";
    }

  private:
    static engine::GameObject& hidden(engine::GameObject& o) {
        o.set_active(false);
        return o;
    }
    static std::vector<int> shown(const std::vector<engine::Ref<engine::GameObject>>& objects) {
        std::vector<int> out;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->active_self()) out.push_back(static_cast<int>(i));
        return out;
    }
    engine::AudioSource& source(const std::string& name, const std::string& clip) {
        engine::AudioSource& s = root->create_child(name).add_component<engine::AudioSource>();
        s.clipPath = clip;
        s.set_clip(engine::Resources::LoadAudioClip(clip));
        return s;
    }
    /// Off and on icons, both shown so the menu start has to pick one.
    std::vector<engine::Ref<engine::GameObject>> icons(const std::string& name) {
        engine::GameObject& toggle = root->create_child(name);
        return {&toggle.create_child("Off"), &toggle.create_child("On")};
    }
};

}  // namespace game::test
