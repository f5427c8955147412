// The order of hooks over a few frames of a small scene, including objects created, hidden and
// destroyed from inside hooks.
#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "recorder.hpp"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

struct FrameOrder : ::testing::Test {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime rt{1};

    // A and its child B are active; C is hidden.
    void load_scene() {
        auto scene = std::make_unique<Scene>("S", 0);
        GameObject& a = scene->create_object("A");
        a.add_component<Recorder>(j);
        a.create_child("B").add_component<Recorder>(j);
        GameObject& c = scene->create_object("C");
        c.add_component<Recorder>(j);
        c.set_active(false);
        rt.activate_scene(std::move(scene));
    }
};

TEST_F(FrameOrder, LoadAwakesEveryObjectThenEnablesThem) {
    load_scene();
    EXPECT_EQ(j.lines, (Lines{"A.Awake", "B.Awake", "A.OnEnable", "B.OnEnable"}));
}

TEST_F(FrameOrder, FirstFrameStartsBeforeUpdatesThenLateUpdates) {
    load_scene();
    j.clear();
    rt.run_frame(1 / 60.f);
    EXPECT_EQ(j.lines, (Lines{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                              "B.LateUpdate"}));
    j.clear();
    rt.run_frame(1 / 60.f);
    EXPECT_EQ(j.lines, (Lines{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(FrameOrder, ObjectsMadeDuringUpdateStartNextFrameAndDestroyWaitsForFrameEnd) {
    load_scene();
    rt.run_frame(1 / 60.f);
    auto* a = rt.scenes().active()->find("A")->get_component<Recorder>();
    bool once = false;
    a->on_update = [&](Recorder& self) {
        if (once) return;
        once = true;
        self.game_object().scene()->create_object("D").add_component<Recorder>(j);
        destroy(*self.game_object().find("B"));
    };
    j.clear();
    rt.run_frame(1 / 60.f);
    // D wakes at once; B still updates in the frame it was destroyed, and goes at the end.
    EXPECT_EQ(j.lines, (Lines{"A.Update", "D.Awake", "D.OnEnable", "B.Update", "A.LateUpdate",
                              "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
    j.clear();
    rt.run_frame(1 / 60.f);
    EXPECT_EQ(j.lines, (Lines{"D.Start", "A.Update", "D.Update", "A.LateUpdate", "D.LateUpdate"}));
}

TEST_F(FrameOrder, ShowingAnObjectAwakesItOnceAndHidingDisablesIt) {
    load_scene();
    rt.run_frame(1 / 60.f);
    GameObject* c = rt.scenes().active()->find("C");
    j.clear();
    c->set_active(true);
    c->set_active(false);
    c->set_active(true);
    EXPECT_EQ(j.lines, (Lines{"C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable"}));
    j.clear();
    rt.run_frame(1 / 60.f);
    EXPECT_EQ(j.lines, (Lines{"C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate",
                              "B.LateUpdate", "C.LateUpdate"}));
}

TEST_F(FrameOrder, HidingAParentDisablesItsChildrenAndStopsTheirUpdates) {
    load_scene();
    rt.run_frame(1 / 60.f);
    j.clear();
    rt.scenes().active()->find("A")->set_active(false);
    EXPECT_EQ(j.lines, (Lines{"A.OnDisable", "B.OnDisable"}));
    j.clear();
    rt.run_frame(1 / 60.f);
    EXPECT_TRUE(j.lines.empty());
}

TEST_F(FrameOrder, DisabledComponentSkipsUpdateButKeepsItsObject) {
    load_scene();
    rt.run_frame(1 / 60.f);
    auto* b = rt.scenes().active()->find("A/B")->get_component<Recorder>();
    j.clear();
    b->set_enabled(false);
    rt.run_frame(1 / 60.f);
    EXPECT_EQ(j.lines, (Lines{"B.OnDisable", "A.Update", "A.LateUpdate"}));
}

TEST_F(FrameOrder, SceneChangeTearsDownTheOldSceneButKeepsSurvivors) {
    load_scene();
    rt.run_frame(1 / 60.f);
    rt.scenes().active()->find("A")->dont_destroy_on_load();
    j.clear();
    auto next = std::make_unique<Scene>("T", 1);
    next->create_object("E").add_component<Recorder>(j);
    rt.activate_scene(std::move(next));
    // C was never shown, so it never woke and gets no OnDestroy.
    EXPECT_EQ(j.lines, (Lines{"E.Awake", "E.OnEnable"}));
    j.clear();
    rt.run_frame(1 / 60.f);
    // Survivors run first, then the active scene; every Start comes before the updates.
    EXPECT_EQ(j.lines, (Lines{"E.Start", "A.Update", "B.Update", "E.Update", "A.LateUpdate",
                              "B.LateUpdate", "E.LateUpdate"}));
}

TEST_F(FrameOrder, FocusReachesEveryRunningComponent) {
    load_scene();
    j.clear();
    rt.application_focus(false);
    EXPECT_EQ(j.lines, (Lines{"A.Focus(false)", "B.Focus(false)"}));
}

}  // namespace
}  // namespace engine::test
