// The behaviours that wait after their object's first active frame: the confetti after 1 s,
// the held-back buttons for 3 s and the camera fitting after 2 s, all in game time.
#include <gtest/gtest.h>

#include <engine/core/log.hpp>

#include "behaviours_fixture.hpp"
#include "gameplay/adjust_camera_size.hpp"
#include "gameplay/button_handler.hpp"
#include "gameplay/confetti_handler.hpp"

namespace game::test {
namespace {

using TimedBehaviours = BehavioursFixture;

// ---- ConfettiHandler ----------------------------------------------------------------------

struct ConfettiCase {
    std::string what;
    double panel_shown_at;  // seconds after the scene's start; 0: active from the start
    // Game seconds per real second: at 0.5 the one-second wait takes two real seconds.
    float time_scale;
};
// GoogleTest finds this overload by argument type and prints the case's description when a test
// fails.
void PrintTo(const ConfettiCase& c, std::ostream* os) {
    *os << c.what;
}

class ConfettiTiming : public BehavioursFixture,
                       public ::testing::WithParamInterface<ConfettiCase> {};

TEST_P(ConfettiTiming, ShowsOneSecondOfGameTimeAfterThePanelsFirstActiveFrame) {
    const ConfettiCase& c = GetParam();
    rt.time().set_time_scale(c.time_scale);
    engine::GameObject& panel = object("GameComplete");
    engine::GameObject& confetti = panel.create_child("Confetti");
    confetti.set_active(false);
    panel.add_component<ConfettiHandler>().ConfettiPrefab = &confetti;
    if (c.panel_shown_at > 0) {
        // Hidden before any frame has run, so the wait must start at the later showing. With 2.5 s
        // hidden, a wait counted from the scene's start would be over already and the first check
        // would fail.
        panel.set_active(false);
        run_seconds(c.panel_shown_at);
        panel.set_active(true);
    }
    // The checks bracket the moment in real time. At a time scale of 0.5 this is 2, so the first
    // run lasts 1.9 s (0.95 s of game time) and the second adds 0.2 s, which reaches 1.05 s.
    const double real_second = 1.0 / c.time_scale;
    run_seconds(0.95 * real_second);
    EXPECT_FALSE(confetti.active_self()) << "not before a second of game time";
    run_seconds(0.1 * real_second);
    EXPECT_TRUE(confetti.active_self());
}

INSTANTIATE_TEST_SUITE_P(Panels, ConfettiTiming,
                         ::testing::Values(ConfettiCase{"active from the start", 0, 1.0f},
                                           ConfettiCase{"panel shown later", 2.5, 1.0f},
                                           ConfettiCase{"half time scale", 1.0, 0.5f}));

TEST_F(TimedBehaviours, ConfettiOfAPanelHiddenBeforeTheSecondNeverShows) {
    engine::GameObject& panel = object("GameComplete");
    // A separate object rather than a child of the panel, so hiding the panel does not touch the
    // confetti.
    engine::GameObject& confetti = object("Confetti");
    confetti.set_active(false);
    panel.add_component<ConfettiHandler>().ConfettiPrefab = &confetti;
    run_seconds(0.5);
    panel.set_active(false);  // ends the waiting sequence
    run_seconds(0.2);
    panel.set_active(true);  // not a first frame any more: nothing starts again
    // Two more seconds pass the deadline whether it were counted from the first frame or from the
    // second showing, so a resumed wait and a restarted one would both be caught.
    run_seconds(2.0);
    EXPECT_FALSE(confetti.active_self());
}

TEST_F(TimedBehaviours, ConfettiWithoutAnObjectIsSkipped) {
    object("GameComplete").add_component<ConfettiHandler>();
    engine::log::begin_capture();
    // Runs past the one-second mark, the point at which the unset ConfettiPrefab would be used.
    run_seconds(1.5);
    EXPECT_EQ(engine::log::end_capture(), "");
}

// ---- ButtonHandler ------------------------------------------------------------------------

class HeldButtons : public BehavioursFixture {
  protected:
    int next_clicks = 0, home_clicks = 0;
    engine::GameObject* panel = nullptr;
    engine::Button* next = nullptr;
    engine::Button* home = nullptr;
    ButtonHandler* handler = nullptr;

    void SetUp() override {
        BehavioursFixture::SetUp();
        panel = &canvas_object->create_child("GameComplete");
        // The two buttons lie 600 units apart, so a tap at one position can reach just that
        // button, and each has its own counter.
        next = &add_button(*panel, "Next", {0, -300}, next_clicks);
        home = &add_button(*panel, "Home", {0, 300}, home_clicks);
        handler = &panel->add_component<ButtonHandler>();
        handler->AllButtons = {next, home};
    }
};

// Checks both the interactable flag and real taps, since a button could carry the right flag and
// still pass clicks on.
TEST_F(HeldButtons, AreNotPressableForThreeSecondsThenPressable) {
    frame();
    EXPECT_FALSE(next->interactable);
    EXPECT_FALSE(home->interactable);
    tap({0, -300});
    EXPECT_EQ(next_clicks, 0) << "a press during the first 3 s does nothing";
    // The three frames taken off stand for those already run by the first frame and the tap, which
    // puts the next check at about 2.9 s. The second tap and the last 0.1 s then carry the clock
    // past 3 s.
    run_seconds(2.9 - 3 * kDt);
    EXPECT_FALSE(next->interactable);
    tap({0, 300});
    EXPECT_EQ(home_clicks, 0);
    run_seconds(0.1);
    EXPECT_TRUE(next->interactable);
    EXPECT_TRUE(home->interactable);
    tap({0, -300});
    tap({0, 300});
    EXPECT_EQ(next_clicks, 1);
    EXPECT_EQ(home_clicks, 1);
}

TEST_F(HeldButtons, CountFromThePanelsFirstActiveFrame) {
    panel->set_active(false);
    // Longer than the 3 s hold, so a hold counted from the scene's start would have ended before
    // the panel appeared.
    run_seconds(5.0);
    EXPECT_TRUE(next->interactable) << "nothing happens while the panel is hidden";
    panel->set_active(true);
    frame();
    EXPECT_FALSE(next->interactable);
    // The hold began with the frame just run, so this check falls shortly before its end, and the
    // 0.15 s below goes past it.
    run_seconds(2.9);
    EXPECT_FALSE(next->interactable);
    run_seconds(0.15);
    EXPECT_TRUE(next->interactable);
}

TEST_F(HeldButtons, ADestroyedButtonIsSkippedAndTheOthersComeBack) {
    frame();
    // Destroyed after the hold has begun, so AllButtons still lists the button when the wait ends.
    // The handler must pass over that entry and go on to the next one; stopping there would leave
    // Home unpressable.
    engine::destroy(next->game_object());
    frame();
    run_seconds(3.1);
    EXPECT_TRUE(home->interactable);
}

// ---- AdjustCameraSize ---------------------------------------------------------------------

struct CameraCase {
    std::string what;
    int screen_width, screen_height;
    float target_width;
    float duration;
    // Half the visible height that gives the target width, which is targetWidth / (2 * aspect).
    // For 540 x 960 the aspect is 0.5625, so width 10 needs 10 / 1.125 = 80 / 9, about 8.89.
    float expected_size;
};
void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << c.what;
}

class CameraFitting : public BehavioursFixture, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraFitting, ReachesTheTargetWidthAfterTheWaitAndTheEasing) {
    const CameraCase& c = GetParam();
    engine::Screen::set_size(c.screen_width, c.screen_height);
    // A known start that differs from each expected size, so a fitting that did nothing could not
    // pass.
    camera->orthographicSize = 5.0f;
    auto& fit = object("Fitter").add_component<AdjustCameraSize>();
    fit.targetWidth = c.target_width;
    fit.transitionDuration = c.duration;

    run_seconds(1.95);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f) << "untouched during the 2 s wait";
    if (c.duration > 0) {
        // The first 0.05 s completes the 2 s wait, and the rest is half of the easing.
        run_seconds(0.05 + c.duration / 2);
        const float halfway = 5.0f + (c.expected_size - 5.0f) / 2;
        // Going from 5 to 80 / 9, halfway is about 6.94 and the tolerance about 0.19. That leaves
        // room for the easing to begin a frame early or late, but not for a curve far from a
        // straight line.
        EXPECT_NEAR(camera->orthographicSize, halfway, std::abs(c.expected_size - 5.0f) * 0.05f)
            << "eased linearly";
        run_seconds(c.duration / 2 + 0.05);
    } else {
        // With a duration of 0 there is no halfway point to look at: the size must be at its
        // target by 2.05 s, without dividing by the duration.
        run_seconds(0.1);
    }
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.expected_size);
    // Checks the result from the other side: twice the size is the visible height, and height
    // times aspect is the width, as in 80 / 9 * 2 * 0.5625 = 10.
    EXPECT_NEAR(camera->orthographicSize * 2 * camera->aspect(), c.target_width, 1e-4f);
    run_seconds(1.0);
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.expected_size) << "and stays there";
}

// The first two cases widen the view and the square one narrows it from 5 to 3, so the easing is
// tried in both directions. The last case reaches the same size as the first in a single step.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraFitting,
    ::testing::Values(CameraCase{"portrait 9:16, width 10", 540, 960, 10, 1, 80.0f / 9.0f},
                      CameraCase{"3:4 tablet, width 10", 768, 1024, 10, 1, 20.0f / 3.0f},
                      CameraCase{"square, width 6, two seconds", 800, 800, 6, 2, 3.0f},
                      CameraCase{"no easing", 540, 960, 10, 0, 80.0f / 9.0f}));

TEST_F(TimedBehaviours, CameraFittingWaitsInGameTime) {
    auto& fit = object("Fitter").add_component<AdjustCameraSize>();
    (void)fit;
    rt.time().set_time_scale(0.5f);
    // At half speed 3.9 s of real time is 1.95 s of game time, still inside the wait. The next 2.2
    // s bring it to 3.05 s, after the easing has ended with the component's default settings.
    run_seconds(3.9);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
    run_seconds(2.2);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 80.0f / 9.0f);
}

TEST_F(TimedBehaviours, CameraFittingWithoutAMainCameraIsReported) {
    // The main camera is found by its tag, so changing the tag leaves a live camera that no longer
    // counts as the main one.
    camera->game_object().set_tag("Untagged");
    object("Fitter").add_component<AdjustCameraSize>();
    engine::log::begin_capture();
    run_seconds(3.5);
    const std::string logged = engine::log::end_capture();
    // The whole captured text is compared, so a report repeated on later frames would fail as
    // well. The run of 3.5 s covers the wait and the time the easing would have taken.
    EXPECT_EQ(logged, "error: AdjustCameraSize on 'Fitter': no main camera to adjust\n");
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
}

TEST_F(TimedBehaviours, CameraFittingEndsQuietlyWhenTheCameraGoesDuringTheEasing) {
    object("Fitter").add_component<AdjustCameraSize>();
    // Half a second into the easing, so the behaviour has already found its camera and is changing
    // it when the camera is destroyed.
    run_seconds(2.5);
    engine::destroy(camera->game_object());
    engine::log::begin_capture();
    // The camera pointer is stale from here on, so this test looks at the log and not at the size.
    run_seconds(1.0);
    EXPECT_EQ(engine::log::end_capture(), "");
}

}  // namespace
}  // namespace game::test
