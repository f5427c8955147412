// Animator parameters: each kind kept by name, defaults for names never set, and one kind per
// name.
#include <gtest/gtest.h>

#include "animator_test_support.hpp"
#include "engine/anim/anim_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/state_report.hpp"

namespace engine::test {
namespace {

using AnimatorParameters = AnimatorFixture;

TEST_F(AnimatorParameters, EachKindKeepsItsValueByName) {
    Animator& a = animate("[]");
    a.SetBool("run", true);
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; an int kept as a float
    // would read back as 16777216.
    a.SetInt("level", 16777217);  // past float's exact integers
    a.SetFloat("speed", 2.5f);
    a.SetTrigger("open");
    EXPECT_TRUE(a.GetBool("run"));
    EXPECT_EQ(a.GetInt("level"), 16777217);
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 2.5f);
    EXPECT_TRUE(a.IsTriggerSet("open"));

    a.SetBool("run", false);
    a.SetInt("level", -3);
    a.ResetTrigger("open");
    EXPECT_FALSE(a.GetBool("run"));
    EXPECT_EQ(a.GetInt("level"), -3);
    EXPECT_FALSE(a.IsTriggerSet("open"));
}

TEST_F(AnimatorParameters, NamesNeverSetReadAsFalseAndZeroWithoutComplaint) {
    Animator& a = animate("[]");
    // Capture starts after the animator is built, so the empty log at the end speaks for the four
    // reads alone.
    log::begin_capture();
    EXPECT_FALSE(a.GetBool("nothing"));
    EXPECT_EQ(a.GetInt("nothing"), 0);
    EXPECT_EQ(a.GetFloat("nothing"), 0.0f);
    EXPECT_FALSE(a.IsTriggerSet("nothing"));
    EXPECT_EQ(log::end_capture(), "");
}

TEST_F(AnimatorParameters, ANameHoldsOneKindAndAnotherKindIsRefusedWithAnError) {
    Animator& a = animate("[]");
    a.SetInt("run", 4);
    log::begin_capture();
    a.SetBool("run", true);
    // The read stays inside the capture because reading under the wrong kind logs a message of its
    // own, besides the one from SetBool.
    const bool read_as_bool = a.GetBool("run");
    const std::string logged = log::end_capture();
    EXPECT_EQ(a.GetInt("run"), 4);
    EXPECT_FALSE(read_as_bool);
    EXPECT_NE(
        logged.find("Animator on 'Panel': parameter \"run\" is an int, not a bool; left unchanged"),
        std::string::npos)
        << logged;
    // The closing newline tells the two messages apart: the setter's goes on with "; left
    // unchanged" after the same words, so without the newline this search would be met by the
    // setter's line even if GetBool logged nothing.
    EXPECT_NE(logged.find("Animator on 'Panel': parameter \"run\" is an int, not a bool\n"),
              std::string::npos)
        << logged;
}

TEST_F(AnimatorParameters, TheReportListsEveryAnimatorWithItsStateAndParameters) {
    register_anim_components();
    Animator& a = animate(R"([{"name": "idle", "length": 1, "keys": [{"time": 0, "alpha": 1}]}])");
    a.SetBool("run", true);
    a.SetFloat("speed", 0.5f);
    // This second animator has no states, so its state is reported as empty text, and the shared
    // object name gets the suffix "#1".
    object->add_component<Animator>();
    frames(1);
    const nlohmann::json out = report_components(rt);
    const nlohmann::json& first = out["Animator"]["Panel"];
    EXPECT_EQ(first["state"], "idle");
    // One frame is 0.25 s. 0.25 and 0.5 are exact in binary, so the float values equal the
    // report's numbers without a tolerance.
    EXPECT_EQ(first["stateTime"], 0.25f);
    EXPECT_EQ(first["parameters"]["run"], true);
    EXPECT_EQ(first["parameters"]["speed"], 0.5f);
    EXPECT_EQ(out["Animator"]["Panel#1"]["state"], "")
        << "a second animator on the object is listed too";
}

}  // namespace
}  // namespace engine::test
