// Scripted presses on buttons named by their object path: a real press at the centre of the
// button as drawn, let go a frame later; a path that cannot be pressed ends the run with a
// message naming the script, the event, the frame and the path. Also the button's rectangle as
// the state dump shows it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/state_report.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/ui/ui_test_support.hpp"

namespace ui_test {
namespace {

class ScriptedPress : public UiFixture {
  protected:
    int clicks = 0;
    Button* play = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        GameObject& panel = canvas_object->create_child("Panel");
        play = &add_button(panel, "Play", {100, -200}, {200, 100}, clicks);
    }

    void play_script(std::vector<ScriptedEvent> events) {
        install_scripted_input(rt, InputScript(std::move(events), "trip.json"));
    }
    static ScriptedEvent press(int frame, std::string path, std::size_t event = 0) {
        return {frame, engine::ScriptedPress{std::move(path), event}};
    }
};

TEST_F(ScriptedPress, PressesAtTheButtonsCentreAndLetsGoTheNextFrame) {
    play_script({press(2, "Canvas/Panel/Play")});
    frame();
    frame();
    EXPECT_TRUE(rt.input().pointer_held()) << "down in its frame";
    EXPECT_EQ(rt.input().pointer_position(), canvas->to_screen({100, -200}));
    EXPECT_EQ(clicks, 0);
    frame();
    EXPECT_FALSE(rt.input().pointer_held()) << "up in the next";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scripted_input_error(rt), "");
    EXPECT_FALSE(rt.quit_requested());
}

TEST_F(ScriptedPress, WhateverIsDrawnOverTheButtonTakesThePress) {
    add_image(*canvas_object, "Cover", {100, -200}, {400, 400});  // drawn after the panel
    play_script({press(1, "Canvas/Panel/Play")});
    frame();
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(scripted_input_error(rt), "") << "the button was there; the cover took it";
}

// "Overlay/Close" is in both scenes: the active scene's is pressed, unless the path asks for
// the persistent one; a path only the persistent scene has is found there.
TEST_F(ScriptedPress, TheActiveSceneComesFirstThenTheOneThatSurvivesSceneChanges) {
    int active_clicks = 0, kept_clicks = 0, help_clicks = 0;
    GameObject& active_overlay = scene().create_object("Overlay");
    active_overlay.add_component<Canvas>();
    add_button(active_overlay, "Close", {-300, 300}, {100, 100}, active_clicks);
    GameObject& kept_overlay = rt.persistent_scene().create_object("Overlay");
    kept_overlay.add_component<Canvas>();
    add_button(kept_overlay, "Close", {300, 300}, {100, 100}, kept_clicks);
    add_button(kept_overlay, "Help", {300, 0}, {100, 100}, help_clicks);

    play_script({press(1, "Overlay/Close"), press(3, "[persistent]/Overlay/Close"),
                 press(5, "Overlay/Help")});
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(active_clicks, 1);
    EXPECT_EQ(kept_clicks, 1);
    EXPECT_EQ(help_clicks, 1);
    EXPECT_EQ(scripted_input_error(rt), "");
}

struct Refusal {
    const char* name;
    std::string path;
    std::function<void(Scene&)> arrange;
    std::string reason;
};
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class ScriptedPressRefused : public ScriptedPress, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ScriptedPressRefused, EndsTheRunNamingTheScriptEventFrameAndPath) {
    const Refusal& r = GetParam();
    if (r.arrange) r.arrange(scene());
    play_script({{1, engine::ScriptedKey{"Escape"}}, press(2, r.path, 1)});
    frame();
    frame();
    EXPECT_EQ(scripted_input_error(rt),
              "trip.json: event /1, frame 2: cannot press \"" + r.path + "\": " + r.reason);
    EXPECT_TRUE(rt.quit_requested());
    EXPECT_FALSE(rt.input().pointer_held());
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ScriptedPressRefused,
    ::testing::Values(
        Refusal{"Unknown", "Canvas/Panel/Pause", nullptr,
                "there is no such object in the active scene or the persistent one"},
        Refusal{"NoButton", "Canvas/Panel", nullptr, "the object has no Button"},
        Refusal{"Inactive", "Canvas/Panel/Play",
                [](Scene& s) { s.find("Canvas/Panel")->set_active(false); },
                "the object is inactive"},
        Refusal{"Disabled", "Canvas/Panel/Play",
                [](Scene& s) {
                    s.find("Canvas/Panel/Play")->get_component<Button>()->set_enabled(false);
                },
                "the button is disabled"},
        Refusal{"NotInteractable", "Canvas/Panel/Play",
                [](Scene& s) {
                    s.find("Canvas/Panel/Play")->get_component<Button>()->interactable = false;
                },
                "the button is not interactable"},
        Refusal{"OffEveryCanvas", "Canvas/Panel/Play",
                [](Scene& s) { s.find("Canvas")->get_component<Canvas>()->set_enabled(false); },
                "the button is not drawn on any shown canvas"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedPress, TheDumpShowsWhereEachButtonIsDrawn) {
    register_ui_components();  // the dump lists registered types
    frame();
    // 200 x 100 canvas units at half a pixel each, centred on the button's place.
    const Vec2 centre = canvas->to_screen({100, -200});
    auto report = report_components(rt);
    ASSERT_TRUE(report["Button"].contains("Canvas/Panel/Play")) << report.dump();
    EXPECT_EQ(report["Button"]["Canvas/Panel/Play"]["rect"],
              nlohmann::json({centre.x - 50, centre.y - 25, 100, 50}));
    scene().find("Canvas/Panel")->set_active(false);
    report = report_components(rt);
    EXPECT_TRUE(report["Button"]["Canvas/Panel/Play"]["rect"].is_null()) << "not drawn";
}

}  // namespace
}  // namespace ui_test
