// Every behaviour is registered under its class name, and a scene file sets all of its
// settings and references by the names the scenes use.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <engine/anim/anim_system.hpp>
#include <engine/anim/animator.hpp>
#include <engine/core/scene_loader.hpp>
#include <engine/ui/event_system.hpp>

#include "behaviours_fixture.hpp"
#include "gameplay/adjust_camera_size.hpp"
#include "gameplay/button_handler.hpp"
#include "gameplay/confetti_handler.hpp"
#include "gameplay/enable_anim.hpp"
#include "gameplay/register_behaviours.hpp"
#include "gameplay/reset_transform.hpp"
#include "gameplay/rotate_body.hpp"
#include "gameplay/tutorial_handler.hpp"
#include "gameplay/ui_rotator.hpp"

namespace game::test {
namespace {

// References are written as scene paths: a root object by its name, a nested one by slashes, as in
// "Canvas/GameComplete/Next". ConfettiHandler names "Confetti", which comes later in the list and
// starts inactive, so a reference has to resolve whatever the order of the objects and whether or
// not they are active.
const char* kScene = R"({"objects": [
  {"name": "Spinner", "components": [
     {"type": "RotateBody", "Speed": 2, "X": 1, "Y": 2, "Z": 3},
     {"type": "UIRotator", "rotationSpeed": -40}]},
  {"name": "Hand", "components": [
     {"type": "ResetTransform", "DoLerping": true, "lerpSpeed": 7, "X": 1, "Y": 2, "Z": 3}]},
  {"name": "Line"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "GameComplete", "active": false,
      "components": [{"type": "Animator"},
                     {"type": "EnableAnim", "animator": "Canvas/GameComplete"},
                     {"type": "ConfettiHandler", "ConfettiPrefab": "Confetti"},
                     {"type": "ButtonHandler", "AllButtons": ["Canvas/GameComplete/Next", "Canvas/GameComplete/Home"]}],
      "children": [{"name": "Next", "components": [{"type": "Button"}]},
                   {"name": "Home", "components": [{"type": "Button"}]}]}]},
  {"name": "Tutorial", "components": [
     {"type": "Tutorial_Handler", "TutorialLine": "Line", "GameComplete": "Canvas/GameComplete", "ShowTutorial": false}]},
  {"name": "Confetti", "active": false},
  {"name": "Fitter", "components": [{"type": "AdjustCameraSize", "targetWidth": 12, "transitionDuration": 0.5}]}
]})";

// The three register calls come first because the loader has to know the type names in the JSON:
// the game's behaviours, Animator, and the Canvas and Button of the UI. No runtime is created and
// no frame is run, so the checks read the fields as loading left them.
TEST(BehavioursSceneFile, SetsEverySettingAndReference) {
    register_behaviours();
    engine::register_anim_components();
    engine::register_ui_components();
    std::string error;
    auto scene = engine::load_scene_json(nlohmann::json::parse(kScene), "scenes/behaviours.json",
                                         "", "Level01", 2, error);
    // Stops the test with the loader's own message, since every later line dereferences the scene.
    ASSERT_TRUE(scene) << error;

    auto* body = scene->find("Spinner")->get_component<RotateBody>();
    ASSERT_NE(body, nullptr);
    // Comparing vectors checks the four fields in one step and prints them all on a mismatch.
    // Exact equality is fine here because small whole numbers have exact float values.
    EXPECT_EQ((std::vector<float>{body->Speed, body->X, body->Y, body->Z}),
              (std::vector<float>{2, 1, 2, 3}));
    EXPECT_FLOAT_EQ(scene->find("Spinner")->get_component<UIRotator>()->rotationSpeed, -40);

    auto* reset = scene->find("Hand")->get_component<ResetTransform>();
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->DoLerping);
    EXPECT_EQ((std::vector<float>{reset->lerpSpeed, reset->X, reset->Y, reset->Z}),
              (std::vector<float>{7, 1, 2, 3}));

    // GameComplete is inactive in the file, yet it is looked up by path like the others. The
    // EnableAnim path names an object while the field holds that object's Animator, so the check
    // compares component pointers, not names.
    engine::GameObject* won = scene->find("Canvas/GameComplete");
    EXPECT_EQ(won->get_component<EnableAnim>()->animator.get(),
              won->get_component<engine::Animator>());
    EXPECT_EQ(won->get_component<ConfettiHandler>()->ConfettiPrefab.get(), scene->find("Confetti"));
    const auto& buttons = won->get_component<ButtonHandler>()->AllButtons;
    // The size is asserted before indexing, because reading buttons[0] of an empty list would be
    // undefined. The two checks after it also fix the order: Next, then Home, as listed in the
    // file.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].get(),
              scene->find("Canvas/GameComplete/Next")->get_component<engine::Button>());
    EXPECT_EQ(buttons[1].get(),
              scene->find("Canvas/GameComplete/Home")->get_component<engine::Button>());

    auto* tutorial = scene->find("Tutorial")->get_component<Tutorial_Handler>();
    EXPECT_EQ(tutorial->TutorialLine.get(), scene->find("Line"));
    EXPECT_EQ(tutorial->GameComplete.get(), won);

    auto* fit = scene->find("Fitter")->get_component<AdjustCameraSize>();
    EXPECT_FLOAT_EQ(fit->targetWidth, 12);
    EXPECT_FLOAT_EQ(fit->transitionDuration, 0.5f);
}

}  // namespace
}  // namespace game::test
