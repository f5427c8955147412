// A menu written as a scene file: the canvas components load from their tables, the button's
// handlers are wired by path and run on a click, and the state dump shows what they hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/state_report.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui_test_support.hpp"

namespace ui_test {
namespace {

// Loads small JSON scenes from strings and checks what comes out: component fields, wired button
// calls, computed layout, the state dump and error text. Each test goes through the fixture's
// load(), which hands back a scene or fills in an error; a good scene then moves into the runtime,
// and objects are looked up by path from the active scene. MenuActions is the receiving end of the
// wiring: its two operations leave a count and a string that the click tests read. The pointer and
// grid tests also call install_ui and run frames.
struct MenuActions : Component {
    int plays = 0;
    std::string level;
    void Play() { ++plays; }
    void Choose(const std::string& name) { level = name; }
    // The strings registered here are what an "operation" entry under onClick must match, so
    // renaming one means changing the scene texts too. Choose receives the entry's "argument".
    static void describe(TypeBuilder<MenuActions>& t) {
        t.operation("Play", &MenuActions::Play).operation("Choose", &MenuActions::Choose);
    }
};

// Play's two calls cover both target forms: an object path alone, and a path with the component
// type after a colon. Locked has no spritePath, so its Image has no sprite to report.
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
    // Declared before rt, so it records the screen size before SetUp changes it and, as members
    // are destroyed in reverse order, restores it after the runtime is gone.
    ScreenSizeGuard guard;
    Runtime rt{1};

    // The names must be registered before load(), since a scene refers to components by their
    // "type" string.
    void SetUp() override {
        register_ui_components();
        Registry::global().add<MenuActions>("UiTestMenuActions");
        // Against kMenu's 720 x 1280 reference this gives 540 / 720 = 960 / 1280 = 0.75 pixels per
        // unit, so the two axes agree on the scale.
        Screen::set_size(540, 960);
    }

    // A refused scene comes back null with the reason in `error`; text that is not valid JSON
    // throws from parse instead. "menu.json" is only the name that error messages quote.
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
    // The green byte of #ff8800 is 0x88 = 136, stored as a fraction of 255.
    EXPECT_NEAR(image->color.g, 136 / 255.0f, 1e-6);
    EXPECT_TRUE(image->preserveAspect);
    auto* actions = menu.find("Game")->get_component<MenuActions>();

    // Off centre but inside the Button, which covers x -200..200 and y -375..-225. Pointer input
    // takes screen pixels, hence the conversion.
    const Vec2 on_play = canvas->to_screen({150, -300});
    // Press and release arrive in separate frames. The point is captured by value because the hook
    // stays in the runtime after this function's locals are gone.
    rt.hooks().input.add([on_play](Runtime& r) {
        const auto frame = r.time().frame_count();
        if (frame == 0) r.input().pointer_down(on_play);
        if (frame == 1) r.input().pointer_up(on_play);
    });
    // Frames 0, 1 and 2: press, release, then one without new input. A click that fired again in
    // the last frame would make plays 2 and fail.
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
    // Given no spritePath, so its sprite must be dumped as null; 0.5 tells it from the file's
    // 0.25.
    play.add_component<Image>().fillAmount = 0.5f;

    // A const json cannot insert a missing key, so every path indexed below has to be present in
    // the dump.
    const nlohmann::json report = report_components(rt);
    EXPECT_EQ(report["Button"]["Canvas/Play"]["interactable"], true);
    EXPECT_EQ(report["Button"]["Canvas/Locked"]["interactable"], false);
    EXPECT_EQ(report["Image"]["Canvas/Play"]["sprite"], "builtin:Square");
    EXPECT_FLOAT_EQ(report["Image"]["Canvas/Play"]["fillAmount"].get<float>(), 0.25f);
    EXPECT_TRUE(report["Image"]["Canvas/Play#1"]["sprite"].is_null());
    EXPECT_FLOAT_EQ(report["Image"]["Canvas/Play#1"]["fillAmount"].get<float>(), 0.5f);
    EXPECT_TRUE(report["Image"]["Canvas/Locked"]["sprite"].is_null());
}

TEST_F(UiSceneFile, AMissingSpriteIsLoggedWithItsObjectAndDrawnAsItsColour) {
    std::string error;
    // An unknown sprite path does not refuse the scene: load() still succeeds, and the complaint
    // comes at activation.
    auto scene = load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Logo", "components": [
            {"type": "Image", "spritePath": "Menu/NoSuchLogo"}]}]}]})",
                      error);
    ASSERT_TRUE(scene) << error;
    // Capture must start before activation, because sprites load on Awake and the message would
    // otherwise be missed.
    log::begin_capture();
    rt.activate_scene(std::move(scene));
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("Canvas/Logo"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Menu/NoSuchLogo"), std::string::npos) << logged;
    auto* image = rt.scenes().active()->find("Canvas/Logo")->get_component<Image>();
    EXPECT_FALSE(image->sprite());
    EXPECT_EQ(image->spritePath, "Menu/NoSuchLogo") << "kept, so the dump and a fix show it";
}

// Four cells in three columns leave Level04 alone in the second row. Only Level01 has a wired
// call.
const char* const kLevelGrid = R"({"objects": [
    {"name": "Game", "components": [{"type": "UiTestMenuActions"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-80, -400]},
            {"type": "Image", "color": [0, 0, 0, 0.5]},
            {"type": "ScrollRect", "content": "Canvas/View/Pages", "horizontal": false,
             "movementType": "Clamped", "inertia": false}],
         "children": [
            {"name": "Pages", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1]},
                {"type": "GridLayoutGroup", "cellSize": [300, 200], "spacing": [20, 20],
                 "padding": {"left": 10, "top": 10}, "constraint": "FixedColumnCount",
                 "constraintCount": 3, "childAlignment": "UpperCenter"},
                {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
             "children": [
                {"name": "Level01", "components": [{"type": "RectTransform"},
                    {"type": "Button", "onClick": [{"target": "Game", "operation": "Choose",
                                                    "argument": "Level01"}]}]},
                {"name": "Level02", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
                {"name": "Level03", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
                {"name": "Level04", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]}]}
]})";

TEST_F(UiSceneFile, AScrollingGridLoadsAndLaysOutFromItsFile) {
    std::string error;
    auto scene = load(kLevelGrid, error);
    ASSERT_TRUE(scene) << error;
    rt.activate_scene(std::move(scene));
    install_ui(rt);
    rt.run_frame(1 / 60.0f);

    Scene& menu = *rt.scenes().active();
    auto* view = menu.find("Canvas/View")->get_component<ScrollRect>();
    ASSERT_TRUE(view);
    auto* pages = menu.find("Canvas/View/Pages")->get_component<RectTransform>();
    EXPECT_EQ(view->content.get(), pages);
    EXPECT_FALSE(view->horizontal);
    auto* grid = menu.find("Canvas/View/Pages")->get_component<GridLayoutGroup>();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->padding, (RectOffset{10, 0, 10, 0}));
    EXPECT_EQ(grid->column_count(), 3);
    // Two rows of 200 with 20 between, and the top padding.
    EXPECT_NEAR(pages->size().y, 10 + 200 + 20 + 200, 1e-3);
    // The view is 1000 wide (x -500..500) and its top at 960 - 200; the three columns of 300
    // with 20 between are centred in the width less the left padding.
    const Rect fourth =
        menu.find("Canvas/View/Pages/Level04")->get_component<RectTransform>()->canvas_rect();
    // Level04 wraps to the first column. The columns take 3 * 300 + 2 * 20 = 940 of 990, and half
    // the spare 50 goes in front: -500 + 10 + 25 = -465.
    EXPECT_NEAR(fourth.x, -500 + 10 + (990 - 940) / 2.0f, 1e-3);
    // y is the lower edge, so y + h is the top. One row and its gap take 220, which puts the top
    // at 530 and y at 330.
    EXPECT_NEAR(fourth.y + fourth.h, 760 - 10 - 220, 1e-3);

    const nlohmann::json report = report_components(rt);
    EXPECT_EQ(report["ScrollRect"]["Canvas/View"]["normalizedPosition"].size(), 2u);
    const nlohmann::json shown = report["RectTransform"]["Canvas/View/Pages/Level04"]["rect"];
    // Compared without a tolerance: the dump must hold the same floats canvas_rect returned, in
    // this order.
    EXPECT_EQ(shown, (nlohmann::json{fourth.x, fourth.y, fourth.w, fourth.h}));
}

TEST_F(UiSceneFile, RemoveAllListenersDropsCodeListenersButKeepsTheWiring) {
    std::string error;
    auto scene = load(kLevelGrid, error);
    ASSERT_TRUE(scene) << error;
    rt.activate_scene(std::move(scene));
    Scene& menu = *rt.scenes().active();
    auto* button = menu.find("Canvas/View/Pages/Level01")->get_component<Button>();
    auto* actions = menu.find("Game")->get_component<MenuActions>();
    int extra = 0;
    // Adding 1 and 10 makes the total show which listeners ran: 11 means each ran once.
    button->onClick.add([&extra] { ++extra; });
    button->onClick.add([&extra] { extra += 10; });
    // One call wired in the file plus the two added here; size() counts both kinds.
    EXPECT_EQ(button->onClick.size(), 3u);

    button->Click();
    EXPECT_EQ(actions->level, "Level01");
    EXPECT_EQ(extra, 11);

    button->onClick.RemoveAllListeners();
    // Cleared so that a second "Level01" can only come from the wired call running again.
    actions->level.clear();
    button->Click();
    EXPECT_EQ(actions->level, "Level01") << "the wired call stays";
    EXPECT_EQ(extra, 11);
    EXPECT_EQ(button->onClick.listener_count(), 0u);
    EXPECT_EQ(button->onClick.wired_handlers().wired().size(), 1u);
}

TEST_F(UiSceneFile, BadLayoutSettingsAreRefusedWithTheirPlace) {
    std::string error;
    auto scene = load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Grid", "components": [{"type": "RectTransform"},
            {"type": "GridLayoutGroup", "constraint": "Diagonal"}]}]}]})",
                      error);
    // An unknown constraint name fails the whole load, and the message must give the file, the
    // field and the value.
    EXPECT_FALSE(scene);
    EXPECT_NE(error.find("menu.json"), std::string::npos) << error;
    EXPECT_NE(error.find("constraint"), std::string::npos) << error;
    EXPECT_NE(error.find("Diagonal"), std::string::npos) << error;
}

}  // namespace
}  // namespace ui_test
