// The behaviours that react to what the scene shows: the tutorial line hidden once the won
// panel is up, and the animator switched back on when its panel is shown.
#include <gtest/gtest.h>

#include <engine/anim/animator.hpp>
#include <engine/core/log.hpp>

#include "behaviours_fixture.hpp"
#include "gameplay/enable_anim.hpp"
#include "gameplay/tutorial_handler.hpp"

namespace game::test {
namespace {

// ---- Tutorial_Handler ---------------------------------------------------------------------

class TutorialLine : public BehavioursFixture {
  protected:
    engine::GameObject* line = nullptr;
    engine::GameObject* result_root = nullptr;
    engine::GameObject* won = nullptr;
    Tutorial_Handler* handler = nullptr;

    void SetUp() override {
        BehavioursFixture::SetUp();
        // The panel sits under its own parent, so a test can switch the parent off and leave the
        // panel's own flag on.
        line = &object("TutorialLine");
        result_root = &object("Results");
        won = &result_root->create_child("GameComplete");
        // Hidden before the handler exists, so its first frame cannot already find the panel
        // showing.
        won->set_active(false);
        handler = &object("Tutorial").add_component<Tutorial_Handler>();
        handler->TutorialLine = line;
        handler->GameComplete = won;
    }
};

TEST_F(TutorialLine, StaysWhileTheWonPanelIsHidden) {
    // Several frames rather than one, because the handler looks at the panel again as the game
    // runs and must keep leaving the line alone.
    frames(5);
    EXPECT_TRUE(line->active_self());
    EXPECT_FALSE(handler->ShowTutorial);
}

// The panel's own flag is on here, but the hidden parent keeps it off the screen. A handler that
// looked at the panel's own flag alone would hide the line and fail this test.
TEST_F(TutorialLine, StaysWhileTheWonPanelsParentIsHidden) {
    result_root->set_active(false);
    won->set_active(true);
    frames(3);
    EXPECT_TRUE(line->active_self());
}

TEST_F(TutorialLine, IsHiddenOnceWhenTheWonPanelShows) {
    frames(2);
    won->set_active(true);
    frame();
    EXPECT_FALSE(line->active_self());
    EXPECT_TRUE(handler->ShowTutorial);
    // ShowTutorial is already true by now and the won panel is still up. The three frames that
    // follow prove that the flag stops a second hiding, so other code may bring the line back.
    line->set_active(true);  // shown again by something else
    frames(3);
    EXPECT_TRUE(line->active_self()) << "hidden once only";
}

// ShowTutorial means the hiding has been done. Set beforehand, it makes the handler treat its one
// action as spent, even though the panel shows.
TEST_F(TutorialLine, AlreadyMarkedInTheSceneIsNeverHidden) {
    handler->ShowTutorial = true;
    won->set_active(true);
    frames(2);
    EXPECT_TRUE(line->active_self());
}

TEST_F(TutorialLine, AMissingLineIsSkipped) {
    // With no line to hide, the handler must still set its flag and log nothing, so the missing
    // reference is not met again each frame.
    handler->TutorialLine = nullptr;
    won->set_active(true);
    engine::log::begin_capture();
    frames(2);
    EXPECT_EQ(engine::log::end_capture(), "");
    EXPECT_TRUE(handler->ShowTutorial);
}

// ---- EnableAnim ---------------------------------------------------------------------------

class AnimatorSwitch : public BehavioursFixture {
  protected:
    engine::GameObject* panel = nullptr;
    engine::Animator* animator = nullptr;
    EnableAnim* enabler = nullptr;

    void SetUp() override {
        BehavioursFixture::SetUp();
        panel = &object("GameOver");
        animator = &panel->add_component<engine::Animator>();
        enabler = &panel->add_component<EnableAnim>();
        enabler->animator = animator;
    }
};

TEST_F(AnimatorSwitch, ADisabledAnimatorIsEnabledWhenThePanelShows) {
    // A frame with everything on lets the components start first, so the later showing is a
    // re-enable and not the first start.
    frame();
    panel->set_active(false);
    animator->set_enabled(false);
    frame();
    EXPECT_FALSE(animator->enabled()) << "nothing happens while hidden";
    panel->set_active(true);
    // No frame runs between showing the panel and this check, so the animator has to be switched
    // on within set_active itself, not in a later update.
    EXPECT_TRUE(animator->enabled());
}

// The panel stays active throughout. Switching the component off and on is enough to trigger the
// same reaction as showing the panel.
TEST_F(AnimatorSwitch, ADisabledAnimatorIsEnabledWhenTheComponentIsEnabled) {
    enabler->set_enabled(false);
    animator->set_enabled(false);
    frame();
    EXPECT_FALSE(animator->enabled());
    enabler->set_enabled(true);
    EXPECT_TRUE(animator->enabled());
}

TEST_F(AnimatorSwitch, TheShownPanelAnimatesAgain) {
    engine::AnimatorState spin;
    spin.name = "spin";
    spin.length = 1;
    spin.loop = true;
    // Two keys make one full turn over the state's single second: 0 degrees at 0 s and 360 degrees
    // at 1 s.
    for (float t : {0.0f, 1.0f}) {
        engine::AnimatorKey key;
        key.time = t;
        key.rotation = 360.0f * t;
        spin.keys.push_back(key);
    }
    animator->states = {spin};
    frame();
    panel->set_active(false);
    animator->set_enabled(false);
    panel->set_active(true);
    // Read after the panel is back, so the comparison holds whether the state time was kept or
    // restarted while hidden.
    const float before = animator->state_time();
    frames(3);
    EXPECT_GT(animator->state_time(), before);
}

TEST_F(AnimatorSwitch, AMissingAnimatorIsSkipped) {
    // Hidden first, so that the later set_active(true) is a real change and runs the enabling code
    // with a null animator.
    panel->set_active(false);
    enabler->animator = nullptr;
    engine::log::begin_capture();
    panel->set_active(true);
    frame();
    EXPECT_EQ(engine::log::end_capture(), "");
}

}  // namespace
}  // namespace game::test
