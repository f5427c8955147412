// The hand: press and release, dragging, the goal grab, hazards, the swipe sound, the hint
// outline, the hand's sprites, the single instance, the state report and the scene table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "app/state_dump_reading.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/state_report.hpp"
#include "engine/render/display.hpp"
#include "gameplay/register_gameplay.hpp"
#include "gameplay_fixture.hpp"
#include "platform/vibration.hpp"

namespace game::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// Colours the tests expect on the rope's material: red from the first frame until the goal is
// grabbed, then green until the contact with the goal ends. They have to agree with the colours
// the fixture's rope uses.
constexpr engine::Color kPlayColor{1, 0, 0, 1};
constexpr engine::Color kGrabbedColor{0, 1, 0, 1};

// Builds the collision record by hand, so a test can call OnCollisionEnter or OnCollisionExit
// directly and look at the result before another frame runs. The tag comes from add_box:
// "GameController" acts as the goal, "Finish" as a hazard.
engine::Collision contact_with(engine::GameObject& other) {
    return {engine::Ref<engine::GameObject>(&other), other.tag(), other.name()};
}

// A renderer with no sprite gives "(none)", so a failed check prints readable text instead of
// dereferencing null.
std::string sprite_path(const engine::SpriteRenderer* renderer) {
    return renderer->sprite() ? renderer->sprite()->path() : std::string("(none)");
}

using RopeHand = RopeLevel;

TEST_F(RopeHand, PressMakesTheHandDynamicAndReleaseKinematic) {
    start();
    frame();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(rope->PlayerState, Player::Default);
    // The hand rests at (4, -2), so this press is well away from it: a press need not land on the
    // hand to make its body dynamic.
    input.next([&](engine::Input& in) { in.pointer_down(screen_of({-3, 3})); });
    frame();
    EXPECT_TRUE(rope->GameStart);
    EXPECT_FALSE(body->IsKinematic());
    frame();
    EXPECT_FALSE(body->IsKinematic()) << "still held";
    input.next([&](engine::Input& in) { in.pointer_up(screen_of({-3, 3})); });
    frame();
    EXPECT_TRUE(body->IsKinematic());
}

TEST_F(RopeHand, APressWhileRunningBackOnlySetsThePlayState) {
    start();
    frame();
    // Setting the flag and the state by hand puts the rope into its run back without needing a
    // goal or a grab.
    rope->ResetHandPosition = true;
    rope->PlayerState = Player::ZodedHandMoving;
    input.next([&](engine::Input& in) { in.pointer_down(screen_of({-3, 3})); });
    frame();
    EXPECT_TRUE(body->IsKinematic());
    input.next([&](engine::Input& in) { in.pointer_up(screen_of({-3, 3})); });
    // The body is still kinematic here, so a release that wrongly acted on it would go unnoticed.
    // Making it dynamic first lets such a change show.
    body->SetKinematic(false);
    frame();
    EXPECT_FALSE(body->IsKinematic()) << "a release while running back leaves the body alone";
}

TEST_F(RopeHand, DraggingKeepsTheOffsetOfThePress) {
    start();
    frame();
    const Vec2 grab{4.1f, -1.9f};  // 0.1 right of and above the hand's centre
    input.next([&](engine::Input& in) { in.pointer_down(screen_of(grab)); });
    frame();
    // The offset is the press minus the hand's centre: 4.1 - 4 in x and -1.9 - (-2) in y, 0.1 in
    // both.
    EXPECT_NEAR(rope->Difference.x, 0.1f, 1e-3f);
    EXPECT_NEAR(rope->Difference.y, 0.1f, 1e-3f);
    // The hand should settle at the pointer minus the stored offset: (2.1, 0.1) - (0.1, 0.1) = (2,
    // 0). If the offset were lost, its centre would end under the pointer at (2.1, 0.1).
    input.next([&](engine::Input& in) { in.pointer_move(screen_of({2.1f, 0.1f})); });
    frames(30);  // the drag moves the body by velocity: it takes a few steps to get there
    EXPECT_NEAR(hand_at().x, 2.0f, 1e-3f);
    EXPECT_NEAR(hand_at().y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(hand_at().z, 0.0f) << "the hand keeps its depth";
}

// The rope only records the offset: without the hand's TouchDrag nothing carries the hand.
TEST_F(RopeHand, TheRopeItselfNeverMovesTheDraggedHand) {
    drag->set_enabled(false);
    start();
    frame();
    input.next([&](engine::Input& in) { in.pointer_down(screen_of({4, -2})); });
    frame();
    input.next([&](engine::Input& in) { in.pointer_move(screen_of({2, 0})); });
    frames(10);
    // Compared exactly, not with a tolerance: with the drag disabled, even a slight drift means
    // that something else is moving the hand.
    EXPECT_EQ(hand_at(), (Vec3{4, -2, 0}));
}

// Calls the collision handler once and checks its effects before a frame runs, which separates
// what the grab does at once from what the frame afterwards does.
TEST_F(RopeHand, GrabbingTheGoalRunsEveryStepOfTheGrab) {
    MainMenu::Sound = true;
    // This id has a picture in the closed-hand folder, so the grab has a sprite to switch to.
    keys::ShopSelectedItemId.set(kBothHandsId);
    engine::GameObject& goal = add_box("Goal", {6, 1}, {0.5f, 0.5f}, "GameController");
    start();
    frame();
    hand_sprite->flipX = true;  // the closed hand keeps the flips it has
    // The material is looked up by name and shared, so this one reference, taken before the grab,
    // also shows the colour the rope gives it later.
    const engine::MaterialRef rope_material = engine::Material::named(rope->_LineRendererMaterial);
    EXPECT_EQ(rope_material->color, kPlayColor);

    rope->OnCollisionEnter(contact_with(goal));
    EXPECT_EQ(rope->PlayerState, Player::ZodedHandMoving);
    EXPECT_TRUE(rope->ResetHandPosition);
    EXPECT_TRUE(rope->LevelComplete);
    EXPECT_EQ(rope_material->color, kGrabbedColor);
    EXPECT_FALSE(goal.get_component<engine::BoxCollider>()->enabled());
    EXPECT_EQ(goal.parent(), holder);
    EXPECT_EQ(goal.transform().position(), (Vec3{6, 1, 0}))
        << "the goal keeps its place in the world";
    EXPECT_EQ(sprite_path(hand_sprite), std::string("CloseHands/") + kBothHandsId);
    EXPECT_TRUE(hand_sprite->flipX);
    // The lerp object is expected at index 3 of the holder. A goal inserted in front of it would
    // shift that index, so the goal has to be appended.
    EXPECT_EQ(holder->child(3), &lerp->game_object())
        << "the goal goes after the holder's own children";
    EXPECT_TRUE(lerp->DoLerping);
    // The drag and the body can no longer be looked up as soon as the handler returns; the
    // component count is checked after a frame has passed.
    EXPECT_EQ(hand->get_component<engine::TouchDrag>(), nullptr);
    EXPECT_EQ(hand->get_component<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(slide_back->isPlaying());
    EXPECT_EQ(handler->outcome(), LevelOutcome::None) << "the win waits for the anchor";

    frame();
    EXPECT_EQ(hand->components().size(), 2u)
        << "the collider and the rope stay; the drag and the body are gone";
}

// Sound is an extra and not a condition of the grab: with it off, the run back still starts.
TEST_F(RopeHand, WithoutSoundTheGrabIsSilent) {
    engine::GameObject& goal = add_box("Goal", {6, 1}, {0.5f, 0.5f}, "GameController");
    start();
    frame();
    rope->OnCollisionEnter(contact_with(goal));
    EXPECT_TRUE(rope->ResetHandPosition);
    EXPECT_FALSE(slide_back->isPlaying());
}

TEST_F(RopeHand, AHazardAfterTheGrabInTheSameFrameChangesNothing) {
    MainMenu::Sound = true;
    MainMenu::Vibration = true;
    engine::GameObject& goal = add_box("Goal", {6, 1}, {0.5f, 0.5f}, "GameController");
    engine::GameObject& spikes = add_box("Spikes", {6, 2}, {0.5f, 0.5f}, "Finish");
    start();
    frame();
    const int vibrations = platform::Vibration::count();
    // No frame runs between the two contacts, as when physics reports both in one step. The goal's
    // contact alone must leave the rope in a state that shuts out the hazard.
    rope->OnCollisionEnter(contact_with(goal));
    rope->OnCollisionEnter(contact_with(spikes));
    EXPECT_EQ(rope->PlayerState, Player::ZodedHandMoving);
    EXPECT_FALSE(rope->LevelFail);
    EXPECT_EQ(handler->outcome(), LevelOutcome::None);
    EXPECT_FALSE(wrong_touch->isPlaying());
    EXPECT_EQ(platform::Vibration::count(), vibrations);
}

TEST_F(RopeHand, TheHandTouchingAHazardLoses) {
    MainMenu::Sound = true;
    MainMenu::Vibration = true;
    engine::GameObject& spikes = add_box("Spikes", {6, 2}, {0.5f, 0.5f}, "Finish");
    start();
    frame();
    // The vibration count is a running total that earlier tests may have raised, so it is compared
    // with its value just before the contact.
    const int vibrations = platform::Vibration::count();
    rope->OnCollisionEnter(contact_with(spikes));
    EXPECT_EQ(rope->PlayerState, Player::Failed);
    // LevelFail and the wrong-touch sound mark a touch by the hand itself. When the rope's line
    // meets a hazard the level is lost too, but without either of them, as the path tests check.
    EXPECT_TRUE(rope->LevelFail);
    EXPECT_EQ(handler->outcome(), LevelOutcome::Lost);
    EXPECT_TRUE(wrong_touch->isPlaying());
    EXPECT_EQ(platform::Vibration::count(), vibrations + 1);
}

// The exit is called by hand because in a played level the grab disables the goal's collider and
// this callback does not arrive.
TEST_F(RopeHand, LeavingTheGoalLogsAndRestoresThePlayColour) {
    engine::GameObject& goal = add_box("Goal", {6, 1}, {0.5f, 0.5f}, "GameController");
    engine::GameObject& wall = add_box("Wall", {6, 3}, {0.5f, 0.5f});
    start();
    frame();
    rope->OnCollisionEnter(contact_with(goal));
    const engine::MaterialRef rope_material = engine::Material::named(rope->_LineRendererMaterial);
    // Capturing starts after the grab, so the message found can only come from the two exit calls.
    engine::log::begin_capture();
    // The wall's exit goes first, while the material still has the grab colour; after the goal's
    // exit a wrong reset by the wall could not be told apart.
    rope->OnCollisionExit(contact_with(wall));
    EXPECT_EQ(rope_material->color, kGrabbedColor) << "only the goal counts";
    rope->OnCollisionExit(contact_with(goal));
    const std::string logged = engine::log::end_capture();
    EXPECT_NE(logged.find("Level_Complete"), std::string::npos) << logged;
    EXPECT_TRUE(rope->LevelComplete);
    EXPECT_EQ(rope_material->color, kPlayColor);
}

// The whole road through the real physics: the hand flies into the goal, grabs it, runs back
// along the rope and wins at the anchor.
TEST_F(RopeHand, TheHandBringsTheGoalBackToTheAnchorAndWins) {
    // The goal is level with the hand at y = -2, so a purely horizontal flight meets it. Its near
    // face is at 6 - 0.25 = 5.75.
    engine::GameObject& goal = add_box("Goal", {6, -2}, {0.5f, 0.5f}, "GameController");
    rope->speed = 10;
    start();
    frame();
    // The press is needed because the body stays kinematic until one arrives. Pressing away from
    // the hand keeps the drag, which also works through the body's velocity, from competing with
    // the velocity set below.
    input.next([&](engine::Input& in) { in.pointer_down(screen_of({-3, 3})); });  // not on the hand
    frame();
    ASSERT_FALSE(body->IsKinematic());
    body->set_velocity({6, 0});
    engine::log::begin_capture();
    // At 6 units a second a 1/60 s frame covers 0.1, so the gap of less than 2 units takes under
    // 20 frames. The limit of 120 stops the loop if the contact never comes.
    for (int i = 0; i < 120 && !rope->ResetHandPosition; ++i) frame();
    ASSERT_TRUE(rope->ResetHandPosition) << "the hand never reached the goal";
    EXPECT_EQ(goal.parent(), holder);
    for (int i = 0; i < 120 && handler->outcome() == LevelOutcome::None; ++i) frame();
    const std::string logged = engine::log::end_capture();
    EXPECT_EQ(handler->outcome(), LevelOutcome::Won);
    // An exact comparison works because the step that reaches a point of the path puts the hand on
    // that point instead of stopping near it or running past.
    EXPECT_EQ(hand_at(), (Vec3{0, 0, 0}));
    EXPECT_EQ(path(), (std::vector<Vec3>{{0, 0, 0}}));
    // Disabling the goal's collider ends the contact silently: the rope keeps its grab colour to
    // the end of the level, and the leaving-the-goal step never runs.
    EXPECT_EQ(logged.find("Level_Complete"), std::string::npos) << logged;
    EXPECT_EQ(engine::Material::named(rope->_LineRendererMaterial)->color, kGrabbedColor);
}

// Once the goal is grabbed only the run back moves the hand: a finger still held after the grab
// neither pins the hand in place nor carries it about.
TEST_F(RopeHand, AFingerHeldAfterTheGrabLetsTheHandRunBack) {
    add_box("Goal", {6, -2}, {0.5f, 0.5f}, "GameController");
    rope->speed = 10;
    start();
    frame();
    // The press is on the hand's centre, so the drag offset is zero and the hand follows the
    // pointer itself.
    input.next([&](engine::Input& in) { in.pointer_down(screen_of({4, -2})); });
    frame();
    for (int i = 1; i <= 20 && !rope->ResetHandPosition; ++i) {
        // The pointer advances 0.2 a frame from 4.2 up to 8, passing the goal's near face at 5.75
        // on the ninth step (5.8).
        input.next([&, i](engine::Input& in) { in.pointer_move(screen_of({4 + 0.2f * i, -2})); });
        frame();
    }
    ASSERT_TRUE(rope->ResetHandPosition) << "the drag never reached the goal";
    const float at_grab = hand_at().x;
    // The finger stays down and keeps moving away from the anchor.
    for (int i = 0; i < 10; ++i) {
        input.next([&, i](engine::Input& in) { in.pointer_move(screen_of({7 + 0.1f * i, -2})); });
        frame();
    }
    // Ten frames of 1/60 s at speed 10 cover about 1.67 units, and most of that is along x on the
    // way to the anchor, so a drop of more than 1 leaves some margin.
    EXPECT_LT(hand_at().x, at_grab - 1.0f) << "the hand runs back while the finger is held";
    for (int i = 0; i < 120 && handler->outcome() == LevelOutcome::None; ++i) frame();
    EXPECT_EQ(handler->outcome(), LevelOutcome::Won) << "won with the finger still down";
}

// Touches: the first one's movement from where it began, in pixels.
TEST_F(RopeHand, TheSwipeSoundNeedsMoreThanFiftyPixels) {
    MainMenu::Sound = true;
    start();
    frame();
    // Positions are raw pixels here, not world points, because the threshold is measured in
    // pixels. The move that follows is 30 across and 40 up, a distance of exactly 50.
    input.next([](engine::Input& in) { in.touch_event(0, engine::TouchPhase::began, {100, 100}); });
    frame();
    input.next([](engine::Input& in) { in.touch_event(0, engine::TouchPhase::moved, {130, 140}); });
    frame();
    EXPECT_FALSE(slide->isPlaying()) << "exactly 50 pixels";
    EXPECT_FALSE(rope->swipeDetected);
    input.next([](engine::Input& in) {
        // Half a pixel more in x gives the square root of 30.5² + 40², about 50.3, just over the
        // limit.
        in.touch_event(0, engine::TouchPhase::moved, {130.5f, 140});
    });
    frame();
    EXPECT_TRUE(slide->isPlaying());
    EXPECT_TRUE(rope->swipeDetected);
    EXPECT_EQ(rope->endTouchPosition, (Vec2{130.5f, 140}));
    // The clip is stopped so that, if it is heard after the next move, it must have been started
    // again.
    slide->Stop();
    input.next([](engine::Input& in) { in.touch_event(0, engine::TouchPhase::moved, {300, 300}); });
    frame();
    EXPECT_FALSE(slide->isPlaying()) << "once per touch";

    input.next([](engine::Input& in) { in.touch_event(0, engine::TouchPhase::ended, {300, 300}); });
    frame();
    EXPECT_FALSE(rope->swipeDetected);
    input.next([](engine::Input& in) { in.touch_event(0, engine::TouchPhase::began, {10, 10}); });
    frame();
    // This check shows that the start was renewed. The sound alone would not: (10, 70) is more
    // than 50 pixels from the old start at (100, 100) as well.
    EXPECT_EQ(rope->startTouchPosition, (Vec2{10, 10}));
    input.next([](engine::Input& in) { in.touch_event(0, engine::TouchPhase::moved, {10, 70}); });
    frame();
    EXPECT_TRUE(slide->isPlaying()) << "the next touch plays it again";
}

// On the desktop the mouse is the finger: a pointer drag plays the slide sound as a touch
// would, once per press.
TEST_F(RopeHand, AMouseDragPlaysTheSwipeSoundAsAFingerWould) {
    MainMenu::Sound = true;
    start();
    frame();
    input.next([](engine::Input& in) { in.pointer_down({100, 100}); });
    frame();
    EXPECT_EQ(rope->startTouchPosition, (Vec2{100, 100}));
    input.next([](engine::Input& in) { in.pointer_move({130, 140}); });
    frame();
    EXPECT_FALSE(slide->isPlaying()) << "exactly 50 pixels";
    // One pixel further in x gives the square root of 31² + 40², about 50.6.
    input.next([](engine::Input& in) { in.pointer_move({131, 140}); });
    frame();
    EXPECT_TRUE(slide->isPlaying());
    slide->Stop();
    input.next([](engine::Input& in) { in.pointer_move({300, 300}); });
    frame();
    EXPECT_FALSE(slide->isPlaying()) << "once per press";
    // Releasing the button clears swipeDetected, as the end of a touch does; while it stays set,
    // further movement plays nothing.
    input.next([](engine::Input& in) { in.pointer_up({300, 300}); });
    frame();
    EXPECT_FALSE(rope->swipeDetected);
    input.next([](engine::Input& in) { in.pointer_down({10, 10}); });
    frame();
    input.next([](engine::Input& in) { in.pointer_move({10, 70}); });
    frame();
    EXPECT_TRUE(slide->isPlaying()) << "the next press plays it again";
}

// A swipe made while the clip is sounding counts as the swipe of that touch: it is marked as
// detected, but the sound is neither restarted nor saved for later.
TEST_F(RopeHand, ASwipeDuringTheSoundNeitherRestartsItNorTriesAgain) {
    MainMenu::Sound = true;
    start();
    frame();
    slide->Play();
    const double started = rt.time().time();
    input.next([](engine::Input& in) { in.touch_event(0, engine::TouchPhase::began, {100, 100}); });
    frame(0.25f);
    input.next([](engine::Input& in) { in.touch_event(0, engine::TouchPhase::moved, {200, 100}); });
    // The two frames add up to 0.45 s, so the swipe arrives while the 0.5 s clip is still playing.
    frame(0.2f);
    EXPECT_TRUE(rope->swipeDetected);
    // The 0.5 s clip started before the swipe ends on its first schedule.
    while (slide->isPlaying() && rt.time().time() < started + 2) frame(0.05f);
    // A clip restarted by the swipe at 0.45 s would run until about 0.95 s, well past this bound.
    EXPECT_LT(rt.time().time(), started + 0.6);
    // The clip has ended and the finger is 200 pixels from its start, yet the same touch must stay
    // silent because its swipe was already detected.
    input.next([](engine::Input& in) { in.touch_event(0, engine::TouchPhase::moved, {300, 100}); });
    frame();
    EXPECT_FALSE(slide->isPlaying());
}

TEST_F(RopeHand, TheSwipeSoundIsSkippedWithoutSoundOrSlideOrWhileRunningBackAndForOtherFingers) {
    // Each row breaks just one condition and leaves the others met, so a sound points to the check
    // that failed.
    struct Case {
        const char* what;
        bool sound;
        bool has_slide;
        bool running_back;
        int finger;
    };
    const Case cases[] = {
        {"sound off", false, true, false, 0},
        {"no Slide", true, false, false, 0},
        {"running back", true, true, true, 0},
        {"a second finger", true, true, false, 1},
    };
    start();
    frame();
    // The cases share one level, so each sets all three switches again instead of relying on what
    // the previous case left.
    for (const Case& c : cases) {
        MainMenu::Sound = c.sound;
        rope->Slide = c.has_slide ? engine::Ref<engine::AudioSource>(slide) : nullptr;
        rope->ResetHandPosition = c.running_back;
        if (c.finger != 0) {  // the first finger rests while another one swipes
            input.next([](engine::Input& in) {
                in.touch_event(0, engine::TouchPhase::began, {500, 500});
            });
            frame();
        }
        input.next([&](engine::Input& in) {
            in.touch_event(c.finger, engine::TouchPhase::began, {100, 100});
        });
        frame();
        input.next([&](engine::Input& in) {
            // The move is 100 pixels, twice the limit, so the silence cannot be put down to a
            // short swipe.
            in.touch_event(c.finger, engine::TouchPhase::moved, {100, 200});
        });
        frame();
        EXPECT_FALSE(slide->isPlaying()) << c.what;
        // Ending the touches clears the way for the next case. A finger left down, or a swipe
        // still marked as detected, could keep that case silent for the wrong reason.
        input.next([&](engine::Input& in) {
            in.touch_event(c.finger, engine::TouchPhase::ended, {100, 200});
            if (c.finger != 0) in.touch_event(0, engine::TouchPhase::ended, {500, 500});
        });
        frame();
    }
}

struct OutlineCase {
    int memory_mb;
    bool outlined;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter, so a failure
// names the memory size instead of dumping bytes.
void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.memory_mb << " MB";
}

class RopeOutline : public RopeLevel, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(RopeOutline, TheOutlineNeedsAtLeast3400Megabytes) {
    const OutlineCase c = GetParam();
    // Set before start(), because the outline material is already chosen by the end of the first
    // frame.
    set_device_memory(c.memory_mb);
    start();
    frame();
    const engine::MaterialRef outline = engine::Material::named(rope->mat);
    EXPECT_EQ(outline_renderer->material() == outline, c.outlined);
    EXPECT_EQ(outline->HasProperty("_OutlineEnabled"), c.outlined);
    // GetInt gives 0 both when the property is present but off and when the material lacks it. The
    // HasProperty check above is what tells the two apart.
    EXPECT_EQ(outline->GetInt("_OutlineEnabled"), 0);
    // The hint switches the outline on by setting the property to 1. On a device below the limit
    // it must change neither the material nor the property.
    rope->ShowHint();
    EXPECT_EQ(outline_renderer->material() == outline, c.outlined);
    EXPECT_EQ(outline->GetInt("_OutlineEnabled"), c.outlined ? 1 : 0);
}

// The two values sit on either side of the limit: 3400 itself is enough, one megabyte less is not.
INSTANTIATE_TEST_SUITE_P(Memory, RopeOutline,
                         ::testing::Values(OutlineCase{3399, false}, OutlineCase{3400, true}));

struct HandSpriteCase {
    const char* id;
    bool flip_x_before;
    std::string open_sprite;  // after the first frame
    // Expected for flipX and flipY alike; the test also sets both of them from flip_x_before.
    bool flip_x_after;
    std::string closed_sprite;  // after the grab
};

void PrintTo(const HandSpriteCase& c, std::ostream* os) {
    *os << "hand id " << c.id;
}

class RopeHandSprites : public RopeLevel, public ::testing::WithParamInterface<HandSpriteCase> {};

TEST_P(RopeHandSprites, AMissingPictureKeepsTheCurrentSprite) {
    const HandSpriteCase c = GetParam();
    keys::ShopSelectedItemId.set(c.id);
    // Both flips start as true in the cases, so clearing them is visible: loading an open-hand
    // picture resets them, while a missing picture leaves sprite and flips alone.
    hand_sprite->flipX = c.flip_x_before;
    hand_sprite->flipY = c.flip_x_before;
    engine::GameObject& goal = add_box("Goal", {6, 1}, {0.5f, 0.5f}, "GameController");
    start();
    frame();
    EXPECT_EQ(rope->HandSprite.get(), hand_sprite);
    EXPECT_EQ(sprite_path(hand_sprite), c.open_sprite);
    EXPECT_EQ(hand_sprite->flipX, c.flip_x_after);
    EXPECT_EQ(hand_sprite->flipY, c.flip_x_after);
    rope->OnCollisionEnter(contact_with(goal));
    EXPECT_EQ(sprite_path(hand_sprite), c.closed_sprite);
}

// The ids cover a hand with both pictures, one with only the open picture, which it keeps through
// the grab, and one with neither. The last keeps its circle, since this test adds no pictures for
// hand 0 to fall back on.
INSTANTIATE_TEST_SUITE_P(
    Ids, RopeHandSprites,
    ::testing::Values(HandSpriteCase{"gp-both", true, "OpenHands/gp-both", false,
                                     "CloseHands/gp-both"},
                      HandSpriteCase{"gp-open-only", true, "OpenHands/gp-open-only", false,
                                     "OpenHands/gp-open-only"},
                      HandSpriteCase{"gp-none", true, "builtin:Circle", true, "builtin:Circle"}));

TEST_F(RopeHand, AHandWithNoSpritesAtAllIsShownAsHandZeroWithOneLogLine) {
    resources.add_sprite("OpenHands/0");
    resources.add_sprite("CloseHands/0");
    keys::ShopSelectedItemId.set("gp-gone");
    engine::GameObject& goal = add_box("Goal", {6, 1}, {0.5f, 0.5f}, "GameController");
    // Capturing spans both the start and the grab, because the open and the closed picture are
    // loaded at different moments and each load could log the message.
    engine::log::begin_capture();
    start();
    frame();
    EXPECT_EQ(sprite_path(hand_sprite), "OpenHands/0");
    rope->OnCollisionEnter(contact_with(goal));
    EXPECT_EQ(sprite_path(hand_sprite), "CloseHands/0");
    const std::string logged = engine::log::end_capture();
    const std::string line = "Hand \"gp-gone\" has no sprites";
    EXPECT_NE(logged.find(line), std::string::npos) << logged;
    // The first and the last occurrence are at the same place exactly when the line appears once.
    EXPECT_EQ(logged.find(line), logged.rfind(line)) << "one line, not one per load";
    EXPECT_EQ(keys::ShopSelectedItemId.get(), "gp-gone") << "the store is left as it is";
}

// No shop id is set here, so the picture shown comes from the default id.
TEST_F(RopeHand, TheDefaultHandIsIdZero) {
    resources.add_sprite("OpenHands/0");
    start();
    frame();
    EXPECT_EQ(sprite_path(hand_sprite), "OpenHands/0");
}

TEST_F(RopeHand, ASecondRopeDestroysItsOwnObject) {
    engine::GameObject& other_hand = pending->create_object("OtherHand");
    Rope& second = other_hand.add_component<Rope>();
    // The second rope gets a hand of its own, so its removal cannot be blamed on a missing player.
    second.player = &other_hand;
    start();
    // The reference tests false once its object is destroyed, so the check after the frame never
    // touches the dead object through a raw pointer.
    engine::Ref<engine::GameObject> other_ref(&other_hand);
    frame();
    EXPECT_EQ(Rope::_instance.get(), rope);
    EXPECT_FALSE(other_ref);
}

// Optional references the scene left out are skipped, and the rest of each step still runs.
TEST_F(RopeHand, MissingOptionalReferencesAreSkipped) {
    // Sound and vibration are on so that the steps get as far as the references that are missing
    // instead of being skipped by the settings.
    MainMenu::Sound = true;
    MainMenu::Vibration = true;
    lerp->game_object().set_parent(nullptr);  // the holder has no child 3
    rope->rope = nullptr;
    rope->_LevelHandler = nullptr;
    rope->Slide = nullptr;
    rope->SlideBack = nullptr;
    rope->WrongTouch = nullptr;
    rope->spriteRenderer = nullptr;
    rope->mat.clear();
    rope->_LineRendererMaterial.clear();
    rope->ChangeRopeColor.clear();
    add_box("Spikes", {2, 0}, {1, 1}, "Finish");
    engine::GameObject& goal = add_box("Goal", {6, 1}, {0.5f, 0.5f}, "GameController");
    engine::log::begin_capture();
    start();
    frame();
    move_hand({4, 0.2f, 0});
    frame();  // the rope wraps on the spikes
    rope->ShowHint();
    rope->PlaySwipeSound();
    rope->OnCollisionEnter(contact_with(goal));
    rope->OnCollisionExit(contact_with(goal));
    frames(2);
    const std::string logged = engine::log::end_capture();
    EXPECT_EQ(logged.find("failed"), std::string::npos) << logged;
    // The anchor, the bend on the spikes and the tail: the wrap is recorded even with no line to
    // draw it and no level handler to tell.
    EXPECT_EQ(path().size(), 3u);
    EXPECT_TRUE(rope->ResetHandPosition);
    EXPECT_TRUE(rope->LevelComplete);
    EXPECT_EQ(goal.parent(), holder);
    EXPECT_EQ(hand->get_component<engine::Rigidbody>(), nullptr);
}

TEST_F(RopeHand, AMissingHandIsReportedAndTheRopeStaysIdle) {
    rope->player = nullptr;
    engine::log::begin_capture();
    start();
    // Several frames run so that an update that stumbles over the missing hand after start-up
    // would also be caught.
    frames(3);
    const std::string logged = engine::log::end_capture();
    EXPECT_NE(logged.find("Rope on 'Hand': no hand set (field 'player')"), std::string::npos)
        << logged;
    EXPECT_TRUE(path().empty());
    EXPECT_EQ(logged.find("Update failed"), std::string::npos) << logged;
}

TEST_F(RopeHand, TheStateReportCarriesThePathTheHandAndTheFlags) {
    add_box("Wall", {2, 0}, {1, 1});
    start();
    frame();
    // The line from here to the anchor enters the wall's right face at x = 2.5, y = 0.2 * 2.5 / 4
    // = 0.125. That adds a bend, so the report has three points to show.
    move_hand({4, 0.2f, 0});
    frame();
    const nlohmann::json everything = engine::report_components(rt);
    const nlohmann::json report = app_test::the_component(everything, "Rope");
    ASSERT_EQ(report.at("ropePositions").size(), 3u);
    EXPECT_EQ(report.at("ropePositions")[0], nlohmann::json::array({0.0, 0.0, 0.0}));
    EXPECT_EQ(report.at("player"), engine::dump_path(*rope->player));
    EXPECT_EQ(app_test::static_field(everything, "Rope", "_instance"), engine::dump_path(*rope));
    const nlohmann::json objects = engine::report_objects(rt);
    // The float nearest 0.2 widens to about 0.200000003 as a double, so a plain conversion would
    // not equal the 0.2 written here.
    EXPECT_EQ(objects.at(engine::dump_path(*rope->player)).at("position"),
              nlohmann::json::array({4.0, 0.2, 0.0}))
        << "positions are written as the shortest text of each float";
    EXPECT_EQ(report.at("PlayerState"), "Default");
    EXPECT_EQ(report.at("ResetHandPosition"), false);
    EXPECT_EQ(report.at("LevelComplete"), false);
    EXPECT_EQ(report.at("LevelFail"), false);
    // The wrap happened in the frame just before the report, so the hold it starts is still on.
    EXPECT_EQ(report.at("roko"), true);
}

// The rope, built from a scene file through the registered table.
TEST(RopeSceneFile, LoadsItsSettingsAndReferences) {
    engine::Runtime rt{1};
    // The component types must be registered before the load, because the scene names them as
    // text, such as "Rope" and "LineRenderer".
    engine::register_physics_components();
    register_gameplay_components();
    engine::register_render_components();
    // "Hand" refers to "Line", which stands later in the list, so references cannot be resolved
    // while the objects are read one by one. The same kind of name gives an object for "player"
    // but that object's LineRenderer for "rope".
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"name": "Hand", "transform": {"position": [1, 2]},
         "components": [{"type": "Rope", "player": "Hand", "rope": "Line", "speed": 7.5,
                         "minCollisionDistance": 0.12, "collMask": 256, "ChangeRopeColor": ["#ff0000", "#00ff00"],
                         "_LineRendererMaterial": "Rope", "mat": "Outline"}]},
        {"name": "Line", "components": [{"type": "LineRenderer"}]}]})");
    std::string error;
    auto loaded = engine::load_scene_json(scene, "rope_scene.json", "", "Level01", 2, error);
    ASSERT_TRUE(loaded) << error;
    const Rope* rope = loaded->find("Hand")->get_component<Rope>();
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->player.get(), loaded->find("Hand"));
    EXPECT_EQ(rope->rope.get(), loaded->find("Line")->get_component<engine::LineRenderer>());
    EXPECT_FLOAT_EQ(rope->speed, 7.5f);
    // 256 is 1 << 8, so the mask has bit 8 alone set.
    EXPECT_EQ(rope->collMask.bits, 256u);
    ASSERT_EQ(rope->ChangeRopeColor.size(), 2u);
    // The scene leaves out both folders, so these two checks show that the defaults survive
    // loading.
    EXPECT_EQ(rope->OpenHandFolder, "OpenHands/");
    EXPECT_EQ(rope->CloseHandFolder, "CloseHands/");
    const engine::ComponentType* type = engine::Registry::global().find("Rope");
    ASSERT_NE(type, nullptr);
    // Asserted, not merely expected, because the next line dereferences the field and a null would
    // bring down the whole test program.
    ASSERT_NE(type->field("ropePositions"), nullptr);
    EXPECT_EQ(type->field("ropePositions")->role, engine::FieldRole::State);
    ASSERT_NE(type->field("_LevelHandler"), nullptr);
    EXPECT_EQ(type->field("_LevelHandler")->role, engine::FieldRole::Setting);
    // ShowHint has to be registered as an operation to be found by name; having the method on the
    // class is not enough.
    EXPECT_NE(type->operation("ShowHint"), nullptr);
}

}  // namespace
}  // namespace game::test
