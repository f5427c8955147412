// References, destruction at the end of the frame, failures caught at the hook, and the
// dispatcher.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "recorder.hpp"

namespace engine::test {
namespace {

struct Thrower : Component {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the number tells how often the hook was called although no
        // call finishes.
        ++updates;
        throw std::runtime_error("boom");
    }
};

struct Lifecycle : ::testing::Test {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    // Members are destroyed in reverse order of declaration, so this has to stay below the
    // journal.
    Runtime rt{1};
    Scene* scene = nullptr;
    void SetUp() override {
        rt.activate_scene(std::make_unique<Scene>("S", 0));
        scene = rt.scenes().active();
    }
};

TEST_F(Lifecycle, RefReadsEmptyOnlyAfterTheFrameThatDestroyedIt) {
    GameObject& o = scene->create_object("O");
    Recorder& r = o.add_component<Recorder>(j);
    Ref<GameObject> ro(&o);
    // Only the object is destroyed below, yet the references to its component must read empty as
    // well.
    Ref<Recorder> rr(&r);
    Ref<Component> base = rr;  // converts
    destroy(o);
    // destroy() just marks the object; until the frame ends it can still be reached and asked
    // about its state.
    EXPECT_TRUE(ro);
    EXPECT_TRUE(ro->destroy_pending());
    rt.run_frame(1 / 60.f);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(base);
    EXPECT_EQ(ro.get(), nullptr);
    // On an empty reference get() gives null, while the arrow throws instead of following a null
    // pointer.
    EXPECT_THROW(ro->name(), MissingReference);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    GameObject& o = scene->create_object("O");
    Recorder& r = o.add_component<Recorder>(j);
    Ref<Recorder> rr(&r);
    rt.run_frame(1 / 60.f);
    destroy(r);
    EXPECT_EQ(o.get_component<Recorder>(), nullptr);  // pending components are not found
    rt.run_frame(1 / 60.f);
    EXPECT_FALSE(rr);
    EXPECT_TRUE(o.components().empty());
    // The object outlives its last component and is still found by name.
    EXPECT_EQ(scene->find("O"), &o);
}

TEST_F(Lifecycle, AFailingHookIsLoggedWithItsComponentAndTheFrameGoesOn) {
    GameObject& o = scene->create_object("Bad");
    Thrower& t = o.add_component<Thrower>();
    // Made after Bad, so its updates show that the rest of the frame runs once the earlier hook
    // has thrown.
    Recorder& after = scene->create_object("After").add_component<Recorder>(j);
    (void)after;
    log::begin_capture();
    rt.run_frame(1 / 60.f);
    rt.run_frame(1 / 60.f);
    const std::string logged = log::end_capture();
    // Two calls in two frames: a component that failed once is not switched off.
    EXPECT_EQ(t.updates, 2);
    EXPECT_NE(logged.find("error: Component on 'Bad': Update failed: boom"), std::string::npos)
        << logged;
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "After.Update"), 2);
}

TEST_F(Lifecycle, OnDestroyMayDestroyMoreInTheSameFrameEnd) {
    GameObject& a = scene->create_object("A");
    GameObject& b = scene->create_object("B");
    struct Chain : Component {
        GameObject* next = nullptr;
        void OnDestroy() override {
            // Runs while the frame end is already destroying A, so B is added to the work in
            // progress; a null next ends the chain.
            if (next) destroy(*next);
        }
    };
    a.add_component<Chain>().next = &b;
    Ref<GameObject> rb(&b);
    destroy(a);
    // One frame must be enough for both A and B.
    rt.run_frame(1 / 60.f);
    EXPECT_FALSE(rb);
    EXPECT_TRUE(scene->roots().empty());
}

TEST_F(Lifecycle, SetParentKeepsTheWorldPose) {
    GameObject& holder = scene->create_object("Holder");
    holder.transform().set_position({2, 3, 0});
    holder.transform().set_local_rotation(Quat::from_z_degrees(90));
    holder.transform().set_local_scale({2, 2, 1});
    GameObject& goal = scene->create_object("Goal");
    goal.transform().set_position({4, 3, 1});
    goal.set_parent(&holder);
    EXPECT_EQ(holder.child(0), &goal);
    const Vec3 p = goal.transform().position();
    EXPECT_NEAR(p.x, 4, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_NEAR(p.z, 1, 1e-5);
    // Holder doubles x and y, so Goal's own scale has to be halved for its world scale to stay 1.
    EXPECT_NEAR(goal.transform().lossy_scale().x, 1, 1e-5);
    // Goal stood 4 - 2 = 2 to the right of Holder in world space. Holder's turn and scale stay as
    // they are, so with Holder at x = 0 Goal ends at x = 2.
    holder.transform().set_position({0, 0, 0});
    EXPECT_NEAR(goal.transform().position().x, 2, 1e-5);  // travels with its parent
    EXPECT_EQ(scene->find("Holder/Goal"), &goal);
    EXPECT_EQ(goal.path(), "Holder/Goal");
}

TEST_F(Lifecycle, TransformVersionGrowsWithParentChanges) {
    GameObject& parent = scene->create_object("P");
    GameObject& child = parent.create_child("C");
    const auto v0 = child.transform().version();
    // Only the parent moves, yet the child's version must grow too, since its world pose has
    // changed with it.
    parent.transform().set_local_position({1, 0, 0});
    EXPECT_GT(child.transform().version(), v0);
}

TEST(Dispatcher, WorkPostedFromOtherThreadsRunsOnTheMainLoopNextFrame) {
    Runtime rt{1};
    rt.activate_scene(std::make_unique<Scene>("S", 0));
    std::vector<int> ran;
    const auto main_id = std::this_thread::get_id();
    bool all_on_main = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // t is copied into the posted work because that work runs after the thread, and the t
            // held by its function, are gone.
            for (int i = 0; i < 25; ++i)
                rt.dispatcher().post([&, t] {
                    // Neither the flag nor the vector needs a lock: the work runs one piece after
                    // another on the main thread.
                    all_on_main = all_on_main && std::this_thread::get_id() == main_id;
                    ran.push_back(t);
                });
        });
    // With the threads joined, all 4 * 25 = 100 pieces are queued before the check that none has
    // run yet.
    for (auto& th : threads) th.join();
    EXPECT_TRUE(ran.empty());
    rt.run_frame(1 / 60.f);
    EXPECT_EQ(ran.size(), 100u);
    EXPECT_TRUE(all_on_main);
}

TEST(Dispatcher, WorkPostedWhileRunningWaitsForTheNextFrame) {
    Runtime rt{1};
    int second = 0;
    // The first frame runs the outer work, which queues the inner one; the inner one must wait for
    // the second frame, so work that posts itself again cannot keep a frame from ending.
    rt.dispatcher().post([&] { rt.dispatcher().post([&] { ++second; }); });
    rt.run_frame(1 / 60.f);
    EXPECT_EQ(second, 0);
    rt.run_frame(1 / 60.f);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace engine::test
