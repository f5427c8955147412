// The order of hooks over a few frames of a small scene, including objects created, hidden and
// destroyed from inside hooks; and one whole frame in which every step of the frame order
// leaves a mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/prefs.hpp"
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

// However an object wakes, one that destroys itself in its Awake is neither enabled nor
// started: it only goes at the end of the frame.
TEST(FrameOrderAwake, AnObjectDestroyingItselfInAwakeOnlyGoes) {
    enum class Wakes { with_its_scene, when_shown, when_attached };
    for (const Wakes way : {Wakes::with_its_scene, Wakes::when_shown, Wakes::when_attached}) {
        SCOPED_TRACE(static_cast<int>(way));
        Journal j;
        Runtime rt{1};
        auto self_destroying = [&j](GameObject& o) {
            auto r = std::make_unique<Recorder>(j);
            r->on_awake = [](Recorder& self) { destroy(self.game_object()); };
            o.attach(std::move(r));
        };
        auto scene = std::make_unique<Scene>("S", 0);
        GameObject& x = scene->create_object("X");
        if (way == Wakes::with_its_scene) self_destroying(x);
        if (way == Wakes::when_shown) {
            self_destroying(x);
            x.set_active(false);
        }
        rt.activate_scene(std::move(scene));
        if (way == Wakes::when_shown) x.set_active(true);
        if (way == Wakes::when_attached) self_destroying(x);
        EXPECT_EQ(j.lines, (Lines{"X.Awake"}));
        j.clear();
        rt.run_frame(1 / 60.f);
        EXPECT_EQ(j.lines, (Lines{"X.OnDestroy"}));
        EXPECT_EQ(rt.scenes().active()->find("X"), nullptr);
    }
}

// ---- one whole frame --------------------------------------------------------------------

// Marks one step of the frame as it happens, and whether the store then holds writes that
// have not reached its file: the store flush shows as the point where that stops.
struct Marks {
    std::vector<std::string> lines;
    void add(const std::string& step) {
        const bool unsaved = Runtime::current().prefs().has_unsaved_writes();
        lines.push_back(unsaved ? step + " [unsaved]" : step);
    }
};

// Starts a one-frame sequence when it wakes; starts, updates and late-updates; during its
// update it writes to the store, destroys its doomed neighbour and asks for the next scene.
class FrameProbe : public Component {
  public:
    explicit FrameProbe(Marks& m) : marks(&m) {}
    Marks* marks;

    void Awake() override { start_sequence(one_frame()); }
    void Start() override { marks->add("start"); }
    void Update() override {
        marks->add("update");
        prefs().SetInt("written", 1);
        destroy(*game_object().scene()->find("Doomed"));
        scenes().load("Next");
    }
    void LateUpdate() override { marks->add("late"); }

  private:
    Sequence one_frame() {
        co_await next_frame();
        marks->add("sequences");
    }
};

// Marks the step in which its object goes.
class DestroyProbe : public Component {
  public:
    explicit DestroyProbe(Marks& m) : marks(&m) {}
    Marks* marks;
    void OnDestroy() override { marks->add("destroy"); }
};

// Marks the step in which the scene it belongs to becomes active.
class ArrivalProbe : public Component {
  public:
    explicit ArrivalProbe(Marks& m) : marks(&m) {}
    Marks* marks;
    void Awake() override { marks->add("switch scene"); }
};

// A runtime whose first frame passes through every step: posted work, a hook on each phase,
// the probe components above, a store write and a scene load.
struct WholeFrame {
    Marks marks;
    Runtime rt{1};

    WholeFrame() {
        rt.scenes().set_build_order({{"First", "first.json"}, {"Next", "next.json"}});
        rt.scenes().set_reader([](const SceneEntry&) { return SceneSource{nullptr, ""}; });
        rt.scenes().set_builder(
            [this](const SceneEntry& e, int index, const SceneSource&, std::string&) {
                auto scene = std::make_unique<Scene>(e.name, index);
                scene->create_object("Arrival").add_component<ArrivalProbe>(marks);
                return scene;
            });
        auto first = std::make_unique<Scene>("First", 0);
        first->create_object("Probe").add_component<FrameProbe>(marks);
        first->create_object("Doomed").add_component<DestroyProbe>(marks);
        rt.activate_scene(std::move(first));

        rt.hooks().input.add([this](Runtime&) { marks.add("input"); });
        rt.hooks().after_time.add([this](Runtime&) { marks.add("time"); });
        rt.hooks().physics.add([this](Runtime&) { marks.add("physics"); });
        rt.hooks().pointer.add([this](Runtime&) { marks.add("pointer"); });
        rt.hooks().render.add([this](Runtime&) { marks.add("render"); });
        rt.dispatcher().post([this] { marks.add("dispatch"); });
    }

    std::vector<std::string> run(std::span<const FrameStep> order) {
        rt.run_frame(1 / 60.f, order);
        return marks.lines;
    }
};

// The documented order of one frame, written out here apart from the table it checks.
const std::vector<std::string> kOneFrame{
    "dispatch",
    "input",
    "time",
    "start",
    "physics",
    "pointer",
    "update",
    "sequences [unsaved]",
    "late [unsaved]",
    "render [unsaved]",
    "destroy [unsaved]",
    // the store is flushed here
    "switch scene",
};

// The steps the marks show, the store flush included where the unsaved writes stop.
std::vector<std::string> steps_seen(const std::vector<std::string>& lines) {
    const std::string unsaved = " [unsaved]";
    std::vector<std::string> steps;
    bool was_unsaved = false;
    for (const std::string& line : lines) {
        const bool is_unsaved = line.ends_with(unsaved);
        if (was_unsaved && !is_unsaved) steps.push_back("flush store");
        steps.push_back(is_unsaved ? line.substr(0, line.size() - unsaved.size()) : line);
        was_unsaved = is_unsaved;
    }
    return steps;
}

TEST(WholeFrameOrder, EveryStepOfTheTableRunsOnceInTheDocumentedOrder) {
    WholeFrame probe;
    const auto lines = probe.run(Runtime::frame_order());
    EXPECT_EQ(lines, kOneFrame);

    std::vector<std::string> table;
    for (const FrameStep& step : Runtime::frame_order()) table.emplace_back(step.name);
    EXPECT_EQ(steps_seen(lines), table) << "every entry of the table leaves its mark, in order";
    EXPECT_EQ(probe.rt.scenes().active_name(), "Next");
}

// The test above is only as good as its marks: with any two steps of the table swapped, the
// frame must look different.
TEST(WholeFrameOrder, SwappingAnyTwoStepsChangesTheFrame) {
    const auto order = Runtime::frame_order();
    for (std::size_t a = 0; a < order.size(); ++a) {
        for (std::size_t b = a + 1; b < order.size(); ++b) {
            std::vector<FrameStep> swapped(order.begin(), order.end());
            std::swap(swapped[a], swapped[b]);
            WholeFrame probe;
            EXPECT_NE(probe.run(swapped), kOneFrame)
                << order[a].name << " swapped with " << order[b].name << " went unnoticed";
        }
    }
}

}  // namespace
}  // namespace engine::test
