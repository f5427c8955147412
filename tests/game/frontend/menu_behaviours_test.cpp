// The two behaviours of the menu's objects: a level button's lock and the settings panel's
// open and close.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "flow/stored_keys.hpp"
#include "game/frontend/frontend_world.hpp"
#include "gameplay/lock_handler.hpp"
#include "gameplay/setting_animation.hpp"

namespace game::test {
namespace {

// Tests two small UI components, each on objects built in code rather than loaded from a scene.
// For the lock, every case stores a completion value, adds the component to a button with some
// number of children, runs one frame and compares the overlay and the button's interactable flag
// with the case. For the settings panel, a fixture wires animator, menu and click source into the
// toggle, and the tests then call it directly, as a press would. In both halves the references are
// set before the first frame runs.
struct LockCase {
    const char* name;
    int children;               // the button's children; the third is its lock overlay
    std::optional<int> stored;  // under the button's name
    bool unlocked;
};

class LockHandlerTest : public FrontendTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockHandlerTest, OpensTheButtonOfACompletedLevel) {
    const LockCase& c = GetParam();
    // An empty optional leaves the key absent, which is a different case from a stored 0, though
    // both must keep the button locked. A stored 2 stays locked as well, because the value has to
    // be exactly 1.
    if (c.stored) keys::LevelCompleted("Level06").set(*c.stored);
    engine::GameObject& button_object = object("Level06");
    engine::Button& button = button_object.add_component<engine::Button>();
    // Starts off so that the unlocked cases prove the component switched it on, and the locked
    // ones that it left it off.
    button.interactable = false;
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < c.children; ++i)
        children.push_back(&button_object.create_child("Child" + std::to_string(i)));
    engine::GameObject& scene_lock = object("SceneLock");
    LockHandler& lock = button_object.add_component<LockHandler>();
    // A lock is assigned beforehand to show which reference wins: with three or more children the
    // component replaces it by the third child, with fewer it keeps this one.
    lock.lockObject = &scene_lock;

    frame();

    // Index 2 is the third child. With 4 children the overlay is still children[2], not the last
    // one; with 2 or 0 it is the scene's lock.
    engine::GameObject& overlay = c.children >= 3 ? *children[2] : scene_lock;
    EXPECT_EQ(lock.lockObject.get(), &overlay);
    EXPECT_EQ(overlay.active_self(), !c.unlocked);
    EXPECT_EQ(button.interactable, c.unlocked);
    // The second half lets the check pass when the scene's lock is itself the overlay and may
    // rightly be hidden.
    EXPECT_TRUE(scene_lock.active_self() || &overlay == &scene_lock)
        << "only the button's own lock is hidden";
    for (int i = 0; i < c.children; ++i) {
        // The third child is the overlay, already checked above; its siblings must stay visible
        // whether or not the level is completed.
        if (i == 2) continue;
        EXPECT_TRUE(children[static_cast<std::size_t>(i)]->active_self());
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, LockHandlerTest,
                         ::testing::Values(LockCase{"ThreeChildrenCompleted", 3, 1, true},
                                           LockCase{"FourChildrenCompleted", 4, 1, true},
                                           LockCase{"TwoChildrenKeepTheSceneLock", 2, 1, true},
                                           LockCase{"NoChildren", 0, 1, true},
                                           LockCase{"NotCompleted", 3, {}, false},
                                           LockCase{"StoredZero", 3, 0, false},
                                           LockCase{"TwoChildrenNotCompleted", 2, {}, false},
                                           LockCase{"OnlyOneCounts", 3, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LockHandlerTest, AButtonWithoutLockOrButtonStillStarts) {
    // Completed on purpose, so the unlocking path runs with neither an overlay to hide nor a
    // button to enable.
    keys::LevelCompleted("Level01").set(1);
    LockHandler& lock = object("Level01").add_component<LockHandler>();
    engine::log::begin_capture();
    frame();
    const std::string log = engine::log::end_capture();
    EXPECT_FALSE(lock.lockObject);
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
}

class SettingAnimationTest : public FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        engine::GameObject& panel = object("SettingsPanel");
        animator = &panel.add_component<engine::Animator>();
        // The toggle plays states by name, so the animator needs them before the first press.
        for (const char* name : {"closed", "down", "reverse"}) {
            engine::AnimatorState state;
            state.name = name;
            state.length = 0.25f;
            animator->states.push_back(state);
        }
        engine::GameObject& menu_object = object("Menu");
        menu = &menu_object.add_component<MainMenu>();
        click = &click_source(menu_object);
        menu->ButtonClickSound = click;
        toggle = &object("SettingsButton").add_component<SettingAnimation>();
        toggle->_animator = animator;
        toggle->_MainMenu = menu;
        frame();
    }
    engine::Animator* animator = nullptr;
    MainMenu* menu = nullptr;
    engine::AudioSource* click = nullptr;
    SettingAnimation* toggle = nullptr;
};

TEST_F(SettingAnimationTest, OpensAndClosesInTurnWithAClick) {
    MainMenu::Sound = true;
    const std::vector<std::string> states{"down", "reverse", "down", "reverse"};
    for (std::size_t press = 0; press < states.size(); ++press) {
        SCOPED_TRACE("press " + std::to_string(press + 1));
        // Silences the previous press's click, so that isPlaying below can only come from this
        // one.
        click->Stop();
        toggle->settingtoggle();
        frame();
        EXPECT_EQ(animator->current_state(), states[press]);
        // The flag is true after "reverse" and false after "down", so presses 1 to 4 leave false,
        // true, false, true.
        EXPECT_EQ(toggle->animationtriger, states[press] == "reverse") << "the next press opens";
        EXPECT_TRUE(animator->GetBool("run"));
        EXPECT_TRUE(click->isPlaying());
    }
}

TEST_F(SettingAnimationTest, IsSilentWithSoundOff) {
    MainMenu::Sound = false;
    toggle->settingtoggle();
    // No frame is run first: the click and the flag are both settled inside the call itself.
    EXPECT_FALSE(click->isPlaying());
    EXPECT_FALSE(toggle->animationtriger);
}

TEST_F(SettingAnimationTest, WithoutItsAnimatorStillAlternates) {
    toggle->_animator = nullptr;
    toggle->settingtoggle();
    toggle->settingtoggle();
    // The first press turns the flag false and the second turns it true again, so the alternation
    // does not depend on an animator being there.
    EXPECT_TRUE(toggle->animationtriger);
}

}  // namespace
}  // namespace game::test
