// The front end's scene files and build order as they ship: every scene loads, the menu is wired
// to its panels, pages, markers and toggles, and the level buttons follow the content rules.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/anim_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/display.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "frontend/load_scene_splash.hpp"
#include "frontend/loader.hpp"
#include "frontend/loadingtext.hpp"
#include "frontend/main_menu.hpp"
#include "gameplay/lock_handler.hpp"
#include "gameplay/setting_animation.hpp"
#include "runtime_setup.hpp"

namespace game::test {
namespace {

// Loads the shipped scene files through the engine's own loader and checks the objects, references
// and flags they hold. The tests run no frames, so what they see is the state before the menu or
// the splash has started. The fixture registers the game's components ahead of the loads, and the
// tests then walk from a named object to its component and on to whatever that component refers
// to. A failed load gives a null scene, so a test has to assert on the scene before it looks
// inside.
const std::string kContent = GRABLINE_CONTENT_DIR;

class FrontendScenes : public ::testing::Test {
  protected:
    // Runs once before the suite's first test, so the loads find the component types already
    // registered.
    static void SetUpTestSuite() { register_all_components(); }

    // The check is an EXPECT because a googletest ASSERT returns without a value and cannot stand
    // in a function that returns one. The caller therefore gets the null scene and has to stop by
    // itself.
    std::unique_ptr<engine::Scene> load(const std::string& file, const std::string& name,
                                        int index) {
        std::string error;
        auto scene = engine::load_scene_file(kContent + "/" + file, name, index, error, kContent);
        EXPECT_TRUE(scene) << error;
        return scene;
    }

    /// The scene name and argument of the first call a button makes.
    static std::string load_argument(const engine::Button& button) {
        // A button with no wired call, with another operation first, or with an argument that is
        // not a string gives an empty text. The caller's comparison with "Level07" then fails with
        // a readable message, and no null pointer is followed.
        const auto wired = button.onClick.wired_handlers().wired();
        if (wired.empty() || wired[0]->operation != "LoadLevel") return "";
        const auto* name = std::get_if<std::string>(&wired[0]->argument);
        return name ? *name : "";
    }
};

TEST_F(FrontendScenes, BuildOrderPutsEveryLevelAtItsIndex) {
    std::string error;
    const auto order = engine::read_build_order(kContent, error);
    ASSERT_TRUE(error.empty()) << error;
    // 104 is the splash and the menu, 100 levels, then istest and Demo.
    ASSERT_EQ(order.size(), 104u);
    EXPECT_EQ(order[0].name, "Splash");
    EXPECT_EQ(order[1].name, "MainMenu");
    std::set<std::string> names;
    for (int level = 1; level <= 100; ++level) {
        // Two scenes come before the levels, so level n sits at index n + 1: Level01 at 2 and
        // Level100 at 101.
        const auto& entry = order[static_cast<std::size_t>(level + 1)];
        // The format pads to at least two digits and never cuts: 7 gives Level07, 100 gives
        // Level100.
        EXPECT_EQ(entry.name, fmt::format("Level{:02}", level));
        EXPECT_TRUE(std::filesystem::exists(kContent + "/" + entry.file)) << entry.file;
    }
    EXPECT_EQ(order[102].name, "istest");
    EXPECT_EQ(order[103].name, "Demo");
    // insert reports false for a name already in the set. Names have to be unique because scenes
    // are loaded by name.
    for (const auto& entry : order)
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " twice";
}

TEST_F(FrontendScenes, TheMenuIsWiredToItsPanelsPagesAndMarkers) {
    auto scene = load("scenes/main_menu.json", "MainMenu", 1);
    ASSERT_TRUE(scene);
    const MainMenu* menu = scene->find("Menu")->get_component<MainMenu>();
    ASSERT_NE(menu, nullptr);

    // The order inside each pair matters: element 0 is the Off icon and element 1 the On icon.
    for (const auto* icons : {&menu->SoundONOff, &menu->MusicONOff, &menu->VibrateON}) {
        ASSERT_EQ(icons->size(), 2u);
        EXPECT_EQ((*icons)[0]->name(), "Off");
        EXPECT_EQ((*icons)[1]->name(), "On");
    }
    for (const auto* panel : {&menu->MainMenuPanel, &menu->LevelSelection, &menu->HandsShop,
                              &menu->DailyRewards, &menu->ShopRedDot})
        EXPECT_TRUE(*panel);
    ASSERT_TRUE(menu->ButtonClickSound);
    EXPECT_EQ(menu->ButtonClickSound->clipPath, "Sounds/click");
    ASSERT_TRUE(menu->MusicSound);
    EXPECT_EQ(menu->MusicSound->clipPath, "Sounds/menu_music");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and not a later occurrence.
    for (const auto* link : {&menu->PrivacyPolicyLink, &menu->LumvarraAdLink, &menu->TolliskAdLink,
                             &menu->QuibletAdLink})
        EXPECT_EQ(link->rfind("https://", 0), 0u) << *link;

    ASSERT_EQ(menu->LevelsShows.size(), 7u);
    ASSERT_EQ(menu->DotsShows.size(), 7u);
    ASSERT_EQ(menu->Current.size(), 100u);
    std::vector<std::size_t> buttons_per_page;
    // Counts on across the pages without starting again, so the first button of the second page is
    // level 16.
    int level = 0;
    for (const auto& page : menu->LevelsShows) {
        buttons_per_page.push_back(page->child_count());
        for (const auto& button_object : page->children()) {
            ++level;
            SCOPED_TRACE(fmt::format("level {}", level));
            const auto* button = button_object->get_component<engine::Button>();
            ASSERT_NE(button, nullptr);
            ASSERT_NE(button_object->get_component<LockHandler>(), nullptr);
            EXPECT_EQ(load_argument(*button), fmt::format("Level{:02}", level));
            // Completing level k stores 1 under its name "Levelkk", which opens button k + 1.
            if (level > 1) {
                EXPECT_EQ(button_object->name(), fmt::format("Level{:02}", level - 1));
            }
            ASSERT_EQ(button_object->child_count(), 3u);
            // The marker list starts at 0, so level 1 owns Current[0]. The marker has to be the
            // button's second child, and the third child is the one shown while the level is
            // locked.
            EXPECT_EQ(menu->Current[static_cast<std::size_t>(level - 1)].get(),
                      button_object->child(1));
            EXPECT_FALSE(button_object->child(1)->active_self()) << "markers start hidden";
            // Level 1 has no earlier level whose completion could open it, so it must be open in
            // the file itself.
            const bool first = level == 1;
            EXPECT_EQ(button_object->child(2)->active_self(), !first)
                << "only level 1 starts unlocked";
            EXPECT_EQ(button->interactable, first);
        }
    }
    // Six pages of 15 and one of 10 make the 100 levels. The page a level is found on follows from
    // these sizes.
    EXPECT_EQ(buttons_per_page, (std::vector<std::size_t>{15, 15, 15, 15, 15, 15, 10}));
    for (int p = 0; p < 7; ++p) {
        // Exactly one page and its matching dot may start active, both at position 0.
        EXPECT_EQ(menu->LevelsShows[static_cast<std::size_t>(p)]->active_self(), p == 0);
        EXPECT_EQ(menu->DotsShows[static_cast<std::size_t>(p)]->active_self(), p == 0);
    }
}

TEST_F(FrontendScenes, TheSettingsPanelHasItsAnimation) {
    auto scene = load("scenes/main_menu.json", "MainMenu", 1);
    ASSERT_TRUE(scene);
    engine::GameObject* panel = scene->find("Canvas/SafeArea/MainMenuPanel/TopBar/SettingsPanel");
    ASSERT_NE(panel, nullptr);
    const auto* toggle = panel->get_component<SettingAnimation>();
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->_animator);
    ASSERT_TRUE(toggle->_MainMenu);
    EXPECT_TRUE(toggle->animationtriger);
    std::set<std::string> states;
    // The names go into a set because the order of the animator's states does not matter, only
    // that both are there.
    for (const auto& state : toggle->_animator->states) states.insert(state.name);
    EXPECT_TRUE(states.count("down") && states.count("reverse")) << "the toggle plays these two";
}

TEST_F(FrontendScenes, TheSplashHoldsItsControllerBarAndGate) {
    auto scene = load("scenes/splash.json", "Splash", 0);
    ASSERT_TRUE(scene);
    const auto* splash = scene->find("Splash")->get_component<LoadSceneSplash>();
    const auto* gate = scene->find("Gate")->get_component<Loader>();
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(splash->Loading && splash->PrivacyPanel && splash->ClickSound);
    // The gate and the splash must point at the same two objects, or one would show a panel that
    // the other never hides.
    EXPECT_EQ(gate->Loading.get(), splash->Loading.get());
    EXPECT_EQ(gate->PrivacyPanel.get(), splash->PrivacyPanel.get());
    // The splash's start runs after the gate's: the gate shows the notice until it has been
    // accepted, and the splash then hides it from a returning player, who has gone past it.
    const auto& roots = scene->roots();
    // Gives an iterator into the root list. Two of them compare by position, so "less than" means
    // that Gate stands earlier in the file's root order.
    const auto at = [&](const char* name) {
        return std::find_if(roots.begin(), roots.end(),
                            [&](const auto& o) { return o->name() == name; });
    };
    EXPECT_LT(at("Gate"), at("Splash"));
    EXPECT_FALSE(splash->Loading->active_self()) << "the splash's start shows it";
    const auto* bar = splash->Loading->get_component_in_children<loadingtext>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->loading_text);
}

TEST_F(FrontendScenes, TheTestSceneLoads) {
    // 102 is the place of istest in the build order: two opening scenes and 100 levels come before
    // it.
    EXPECT_TRUE(load("scenes/istest.json", "istest", 102));
}

}  // namespace
}  // namespace game::test
