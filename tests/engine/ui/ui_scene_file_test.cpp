// A menu written as a scene file: the canvas components load from their tables, the button's
// handlers are wired by path and run on a click, and the state dump shows what they hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_loader.hpp"
#include "ui_test_support.hpp"

namespace ui_test {
namespace {

struct MenuActions : Component {
    int plays = 0;
    std::string level;
    void Play() { ++plays; }
    void Choose(const std::string& name) { level = name; }
    static void describe(TypeBuilder<MenuActions>& t) {
        t.operation("Play", &MenuActions::Play).operation("Choose", &MenuActions::Choose);
    }
};

const char* const kMenu = R"({"objects": [
    {"name": "Game", "components": [{"type": "UiTestMenuActions"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [720, 1280],
                                       "sortingOrder": 2}],
     "children": [
        {"name": "Play", "transform": {"position": [0, -300]}, "components": [
            {"type": "Image", "spritePath": "builtin:Square", "color": "#ff8800",
             "fillAmount": 0.25, "preserveAspect": true},
            {"type": "Button", "size": [400, 150], "onClick": [
                {"target": "Game", "operation": "Play"},
                {"target": "Game:UiTestMenuActions", "operation": "Choose", "argument": "Level07"}]}]},
        {"name": "Locked", "transform": {"position": [0, 300]}, "components": [
            {"type": "Image", "raycastTarget": false, "size": [50, 60]},
            {"type": "Button", "interactable": false}]}]}
]})";

class UiSceneFile : public ::testing::Test {
  protected:
    ScreenSizeGuard guard;
    Runtime rt{1};

    void SetUp() override {
        register_ui_components();
        Registry::global().add<MenuActions>("UiTestMenuActions");
        Screen::set_size(540, 960);
    }

    std::unique_ptr<Scene> load(const std::string& text, std::string& error) {
        return load_scene_json(nlohmann::json::parse(text), "menu.json", ".", "Menu", 0, error);
    }
};

TEST_F(UiSceneFile, WiredHandlersRunWhenTheButtonIsClicked) {
    std::string error;
    auto scene = load(kMenu, error);
    ASSERT_TRUE(scene) << error;
    rt.activate_scene(std::move(scene));
    install_ui(rt);

    Scene& menu = *rt.scenes().active();
    auto* canvas = menu.find("Canvas")->get_component<Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->referenceResolution, (Vec2{720, 1280}));
    EXPECT_EQ(canvas->sortingOrder, 2);
    auto* image = menu.find("Canvas/Play")->get_component<Image>();
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->sprite()) << "loaded on Awake";
    EXPECT_EQ(image->sprite()->path(), "builtin:Square");
    EXPECT_NEAR(image->color.g, 136 / 255.0f, 1e-6);
    EXPECT_TRUE(image->preserveAspect);
    auto* actions = menu.find("Game")->get_component<MenuActions>();

    const Vec2 on_play = canvas->to_screen({150, -300});
    rt.hooks().input = [on_play](Runtime& r) {
        const auto frame = r.time().frame_count();
        if (frame == 0) r.input().pointer_down(on_play);
        if (frame == 1) r.input().pointer_up(on_play);
    };
    for (int i = 0; i < 3; ++i) rt.run_frame(1 / 60.0f);
    EXPECT_EQ(actions->plays, 1);
    EXPECT_EQ(actions->level, "Level07");
}

TEST_F(UiSceneFile, TheStateDumpShowsButtonsAndImages) {
    std::string error;
    auto scene = load(kMenu, error);
    ASSERT_TRUE(scene) << error;
    rt.activate_scene(std::move(scene));
    // A second image on one object is listed apart from the first.
    GameObject& play = *rt.scenes().active()->find("Canvas/Play");
    play.add_component<Image>().fillAmount = 0.5f;

    const nlohmann::json report = rt.report();
    EXPECT_EQ(report["buttons"]["Canvas/Play"], (nlohmann::json{{"interactable", true}}));
    EXPECT_EQ(report["buttons"]["Canvas/Locked"], (nlohmann::json{{"interactable", false}}));
    EXPECT_EQ(report["images"]["Canvas/Play"]["sprite"], "builtin:Square");
    EXPECT_FLOAT_EQ(report["images"]["Canvas/Play"]["fillAmount"].get<float>(), 0.25f);
    EXPECT_TRUE(report["images"]["Canvas/Play#2"]["sprite"].is_null());
    EXPECT_FLOAT_EQ(report["images"]["Canvas/Play#2"]["fillAmount"].get<float>(), 0.5f);
    EXPECT_TRUE(report["images"]["Canvas/Locked"]["sprite"].is_null());
}

TEST_F(UiSceneFile, AMissingSpriteIsLoggedWithItsObjectAndDrawnAsItsColour) {
    std::string error;
    auto scene = load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Logo", "components": [
            {"type": "Image", "spritePath": "Menu/NoSuchLogo"}]}]}]})",
                      error);
    ASSERT_TRUE(scene) << error;
    log::begin_capture();
    rt.activate_scene(std::move(scene));
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("Canvas/Logo"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Menu/NoSuchLogo"), std::string::npos) << logged;
    auto* image = rt.scenes().active()->find("Canvas/Logo")->get_component<Image>();
    EXPECT_FALSE(image->sprite());
    EXPECT_EQ(image->spritePath, "Menu/NoSuchLogo") << "kept, so the dump and a fix show it";
}

}  // namespace
}  // namespace ui_test
