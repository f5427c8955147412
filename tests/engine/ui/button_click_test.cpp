// Presses on canvas buttons: what counts as a click, which button gets it, what blocks it, and
// presses whose button changes or goes away before the release.
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "ui_test_support.hpp"

namespace ui_test {
namespace {

// Plays presses and releases on canvas buttons and counts how often their handlers run. Tests
// build buttons under the fixture's canvas object, hand add_button a counter, then move the
// pointer in canvas units and compare the counter. Where the timing inside one frame matters,
// events go straight to Input in screen pixels through a frame callback. The parameterized suites
// vary where a press begins and ends, and what lies over a button.
class ButtonClicks : public UiFixture {};

TEST_F(ButtonClicks, APressAndReleaseInsideRunsTheHandlersOnceInOrder) {
    std::vector<int> calls;
    int clicks = 0;
    // The rectangle is centred on its position, so it spans x -50..250 and y -260..-140; the
    // release at (-40, -150) is 10 units inside the left and top edges.
    Button& play = add_button(*canvas_object, "Play", {100, -200}, {300, 120}, clicks);
    play.onClick.add([&] { calls.push_back(2); });

    press({100, -200});
    EXPECT_EQ(clicks, 0) << "a click waits for the release";
    release({-40, -150});  // moved, but still inside
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(calls, std::vector<int>{2});
    frame();
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClicks, ADownAndUpInTheSameFrameIsAClick) {
    int clicks = 0;
    add_button(*canvas_object, "Play", {0, 0}, {100, 100}, clicks);
    const Vec2 at = canvas->to_screen({10, 10});
    // Both events land in one frame, with no frame in between where the pointer is held. Comparing
    // only the pointer's state from frame to frame would miss this click.
    frame([at](Input& in) {
        in.pointer_down(at);
        in.pointer_up(at);
    });
    EXPECT_EQ(clicks, 1);
}

struct PressPath {
    const char* name;
    Vec2 down, up;
    int clicks;
};
void PrintTo(const PressPath& p, std::ostream* os) {
    *os << p.name;
}

class ButtonPressPaths : public UiFixture, public ::testing::WithParamInterface<PressPath> {};

TEST_P(ButtonPressPaths, ClicksOnlyWhenThePressBeginsAndEndsInside) {
    // 200 x 100 units centred on (0, 0): x in [-100, 100), y in [-50, 50).
    int clicks = 0;
    add_button(*canvas_object, "Play", {0, 0}, {200, 100}, clicks);
    press(GetParam().down);
    release(GetParam().up);
    EXPECT_EQ(clicks, GetParam().clicks);
}

// The two edge cases lie 2 units, or 1 px, to either side of a border: -98 is inside the left edge
// at -100, 102 is outside the right edge at 100.
INSTANTIATE_TEST_SUITE_P(Paths, ButtonPressPaths,
                         ::testing::Values(PressPath{"InsideToInside", {0, 0}, {90, 40}, 1},
                                           PressPath{"InsideToOutside", {0, 0}, {0, 80}, 0},
                                           PressPath{"OutsideToInside", {150, 0}, {0, 0}, 0},
                                           PressPath{"OutsideToOutside", {300, 300}, {300, 300}, 0},
                                           PressPath{"NearTheLeftEdge", {-98, 0}, {-98, 0}, 1},
                                           PressPath{
                                               "JustPastTheRightEdge", {102, 0}, {102, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonClicks, TheTopmostOfOverlappingButtonsWins) {
    int under = 0, over = 0;
    add_button(*canvas_object, "Under", {0, 0}, {400, 400}, under);
    // Added later, so drawn later. It covers x -50..150: (50, 0) lies in both buttons, (-150, 0)
    // only in the lower one, which starts at -200.
    add_button(*canvas_object, "Over", {50, 0}, {200, 200}, over);
    click({50, 0});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    click({-150, 0});  // only the lower one is there
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
}

TEST_F(ButtonClicks, AChildButtonIsAboveItsParentAndAHigherCanvasAboveBoth) {
    int parent = 0, child = 0, popup = 0;
    Button& parent_button = add_button(*canvas_object, "Parent", {0, 0}, {400, 400}, parent);
    add_button(parent_button.game_object(), "Child", {0, 0}, {100, 100}, child);
    click({0, 0});
    EXPECT_EQ(child, 1);
    EXPECT_EQ(parent, 0);

    // A canvas earlier in the hierarchy but with a higher sortingOrder draws, and takes
    // presses, on top.
    canvas->sortingOrder = -1;
    GameObject& top = scene().create_object("Popup");
    // 0 ranks above the -1 just given to the first canvas. The child button covers the centre too,
    // so its unchanged count shows that one press reaches one button.
    top.add_component<Canvas>().sortingOrder = 0;
    add_button(top, "Ok", {0, 0}, {50, 50}, popup);
    click({0, 0});
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(child, 1);
}

struct Blocker {
    const char* name;
    bool raycast_target;
    bool over_the_button;  // later in draw order than the button
    int clicks;
};
void PrintTo(const Blocker& b, std::ostream* os) {
    *os << b.name;
}

class ImagesOverButtons : public UiFixture, public ::testing::WithParamInterface<Blocker> {};

TEST_P(ImagesOverButtons, ARaycastTargetAboveTheButtonBlocksThePress) {
    const Blocker b = GetParam();
    int clicks = 0;
    // Siblings draw in the order they are created, so adding the panel before or after the button
    // decides which lies on top.
    if (!b.over_the_button)
        add_image(*canvas_object, "Panel", {0, 0}, {600, 600}).raycastTarget = b.raycast_target;
    add_button(*canvas_object, "Play", {0, 0}, {200, 200}, clicks);
    if (b.over_the_button)
        add_image(*canvas_object, "Panel", {0, 0}, {600, 600}).raycastTarget = b.raycast_target;
    click({0, 0});
    EXPECT_EQ(clicks, b.clicks);
}

// Only a raycast target drawn after the button swallows the press; changing either property alone
// gives the click back.
INSTANTIATE_TEST_SUITE_P(Images, ImagesOverButtons,
                         ::testing::Values(Blocker{"TargetAbove", true, true, 0},
                                           Blocker{"SeeThroughAbove", false, true, 1},
                                           Blocker{"TargetBelow", true, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonClicks, ImagesOfTheButtonItselfPassThePressToIt) {
    // The usual button: its own background image, and an icon child reaching past its rect.
    int clicks = 0;
    Button& play = add_button(*canvas_object, "Play", {0, 0}, {200, 100}, clicks);
    play.game_object().add_component<Image>().size = {200, 100};
    // The icon spans x 60..140 while the button's own rect ends at 100, so (130, 0) can reach the
    // button only through this child.
    Image& icon = add_image(play.game_object(), "Icon", {100, 0}, {80, 80});
    click({0, 0});
    EXPECT_EQ(clicks, 1);
    click({130, 0});  // on the icon, outside the button's own rect
    EXPECT_EQ(clicks, 2);
    icon.raycastTarget = false;
    click({130, 0});
    EXPECT_EQ(clicks, 2);
}

// Covers four ways to be out of play: an inactive object, a disabled component, interactable
// turned off, and an inactive parent. The buttons stand apart, so each press tries one of them
// alone.
TEST_F(ButtonClicks, HiddenDisabledAndNonInteractableButtonsIgnorePresses) {
    int hidden = 0, disabled = 0, greyed = 0;
    add_button(*canvas_object, "Hidden", {-300, 0}, {100, 100}, hidden)
        .game_object()
        .set_active(false);
    add_button(*canvas_object, "Disabled", {0, 0}, {100, 100}, disabled).set_enabled(false);
    add_button(*canvas_object, "Greyed", {300, 0}, {100, 100}, greyed).interactable = false;
    GameObject& closed = canvas_object->create_child("ClosedPanel");
    int in_closed_panel = 0;
    add_button(closed, "Inside", {0, 300}, {100, 100}, in_closed_panel);
    closed.set_active(false);

    for (Vec2 at : {Vec2{-300, 0}, Vec2{0, 0}, Vec2{300, 0}, Vec2{0, 300}}) click(at);
    EXPECT_EQ(hidden + disabled + greyed + in_closed_panel, 0);
}

TEST_F(ButtonClicks, ANonInteractableButtonLetsThePressThroughButItsImageDoesNot) {
    int under = 0, greyed = 0;
    add_button(*canvas_object, "Under", {0, 0}, {400, 400}, under);
    Button& bare = add_button(*canvas_object, "Greyed", {0, 0}, {100, 100}, greyed);
    bare.interactable = false;
    click({0, 0});
    EXPECT_EQ(under, 1);

    // The image is a raycast target by default and now catches the press on the greyed object, so
    // it neither falls through to Under nor clicks Greyed.
    bare.game_object().add_component<Image>();
    click({0, 0});
    EXPECT_EQ(under, 1);
    EXPECT_EQ(greyed, 0);
}

TEST_F(ButtonClicks, AButtonChangedDuringThePressDoesNotClick) {
    int clicks = 0;
    Button& play = add_button(*canvas_object, "Play", {0, 0}, {200, 200}, clicks);

    press({0, 0});
    play.interactable = false;
    release({0, 0});
    // Turned back on so that the second press begins on a working button and only the deactivation
    // can cancel it.
    play.interactable = true;

    press({0, 0});
    play.game_object().set_active(false);
    release({0, 0});
    play.game_object().set_active(true);
    EXPECT_EQ(clicks, 0);

    // A press that began elsewhere does not become this button's on release.
    press({500, 500});
    release({0, 0});
    EXPECT_EQ(clicks, 0);
    click({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClicks, DestroyingTheButtonMidPressIsSafe) {
    int first = 0, second = 0;
    Button& doomed = add_button(*canvas_object, "Doomed", {0, 0}, {200, 200}, first);
    press({0, 0});
    destroy(doomed.game_object());
    frame();  // gone at the end of this frame
    // Stops the test if the button still exists, because the release below has to arrive with its
    // pressed button already gone.
    ASSERT_EQ(canvas_object->find_child("Doomed"), nullptr);
    release({0, 0});
    EXPECT_EQ(first, 0);

    // Destroy asked for but not yet done when the release comes.
    Button& pending = add_button(*canvas_object, "Pending", {0, 0}, {200, 200}, second);
    press({0, 0});
    GameObject& pending_object = pending.game_object();
    const Vec2 at = canvas->to_screen({0, 0});
    frame([&](Input& in) {
        // The object still exists when the pointer goes up in this frame; being marked for
        // destruction must be enough to cancel the click.
        destroy(pending_object);
        in.pointer_up(at);
    });
    EXPECT_EQ(second, 0);
}

TEST_F(ButtonClicks, AHandlerMayDestroyItsOwnButton) {
    int clicks = 0;
    Button& once = add_button(*canvas_object, "Once", {0, 0}, {200, 200}, clicks);
    // The handler belongs to the button it destroys. This relies on destroy leaving the object in
    // place until the end of the frame, so the handler list outlives the call running through it.
    once.onClick.add([&once] { destroy(once.game_object()); });
    click({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(canvas_object->find_child("Once"), nullptr);
    click({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClicks, ClickRunsTheHandlersWithoutAPointer) {
    int clicks = 0;
    Button& play = add_button(*canvas_object, "Play", {0, 0}, {200, 200}, clicks);
    play.Click();
    play.Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonClicks, TellsWhetherThePressBeganOverTheInterface) {
    int clicks = 0;
    add_button(*canvas_object, "Play", {0, 0}, {200, 200}, clicks);
    add_image(*canvas_object, "Backdrop", {0, 600}, {200, 200});
    add_image(*canvas_object, "Decoration", {0, -600}, {200, 200}).raycastTarget = false;

    EXPECT_FALSE(pointer_over_ui(rt));
    for (Vec2 on_ui : {Vec2{0, 0}, Vec2{0, 600}}) {
        press(on_ui);
        EXPECT_TRUE(pointer_over_ui(rt));
        EXPECT_TRUE(pointer_over_ui()) << "the current runtime's answer";
        // This point is in screen pixels: the bottom-left corner, about (-538, -958) in canvas
        // units, well off both elements.
        frame([](Input& in) { in.pointer_move({1, 1}); });
        EXPECT_TRUE(pointer_over_ui(rt)) << "for the whole press, wherever it goes";
        release({400, 0});
        EXPECT_TRUE(pointer_over_ui(rt)) << "still in the frame of the release";
        // The answer holds through the frame of the release and drops in the next, so code
        // reacting to the release can still ask.
        frame();
        EXPECT_FALSE(pointer_over_ui(rt));
    }
    for (Vec2 off_ui : {Vec2{0, -600}, Vec2{400, 0}}) {
        press(off_ui);
        EXPECT_FALSE(pointer_over_ui(rt));
        release(off_ui);
    }
}

TEST(UiInstall, KeepsThePointerHookThatWasThere) {
    Runtime rt{1};
    rt.activate_scene(std::make_unique<Scene>("Empty", 0));
    int earlier_hook = 0;
    // Registered before install_ui, which must add its own pointer work beside this hook instead
    // of replacing it.
    rt.hooks().pointer.add([&](Runtime&) { ++earlier_hook; });
    install_ui(rt);
    rt.run_frame(1 / 60.0f);
    EXPECT_EQ(earlier_hook, 1);
}

}  // namespace
}  // namespace ui_test
