// Scene loads by name and index, at once and in the background, and what survives them.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "recorder.hpp"

namespace engine::test {
namespace {

constexpr float kDt = 1 / 60.f;

struct SceneLoads : ::testing::Test {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime rt{1};
    // Counts how often the builder ran; SetUp's own load leaves it at 1.
    int builds = 0;

    void SetUp() override {
        auto& sm = rt.scenes();
        // The position in this list is the build index: Splash 0, Menu 1, Broken 2.
        sm.set_build_order(
            {{"Splash", "splash.json"}, {"Menu", "menu.json"}, {"Broken", "x.json"}});
        sm.set_reader([](const SceneEntry& e) {
            // Null data together with a text reports a failed read.
            if (e.name == "Broken") return SceneSource{nullptr, "x.json: not valid JSON"};
            return SceneSource{std::make_shared<std::string>(e.name), ""};
        });
        sm.set_builder(
            [this](const SceneEntry& e, int index, const SceneSource& src, std::string&) {
                ++builds;
                auto s = std::make_unique<Scene>(e.name, index);
                // The data arrives without its type, so this cast must name the type the reader
                // stored, a std::string holding the scene's name.
                s->create_object(*static_cast<std::string*>(src.data.get()) + "Root")
                    .add_component<Recorder>(j);
                return s;
            });
        // A load takes effect at the end of a frame, so one frame runs here and each test begins
        // with Splash active.
        sm.load(0);
        rt.run_frame(kDt);
    }
};

TEST_F(SceneLoads, LoadAtOnceSwitchesAtTheEndOfTheFrame) {
    EXPECT_EQ(rt.scenes().active_name(), "Splash");
    rt.scenes().load("Menu");
    EXPECT_EQ(rt.scenes().active_name(), "Splash");
    // Drops Splash's Awake and OnEnable, written when SetUp's frame ended.
    j.clear();
    rt.run_frame(kDt);
    EXPECT_EQ(rt.scenes().active_name(), "Menu");
    EXPECT_EQ(rt.scenes().active_build_index(), 1);
    // Splash gets its first Start and a full frame although a load is waiting. It is then torn
    // down completely before Menu wakes, and Menu's Start is left for the next frame.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"SplashRoot.Start", "SplashRoot.Update",
                                                 "SplashRoot.LateUpdate", "SplashRoot.OnDisable",
                                                 "SplashRoot.OnDestroy", "MenuRoot.Awake",
                                                 "MenuRoot.OnEnable"}));
}

TEST_F(SceneLoads, BackgroundLoadIsReadyAtTheEndOfTheNextFrame) {
    std::shared_ptr<AsyncLoad> op;
    auto* splash = rt.scenes().active()->find("SplashRoot")->get_component<Recorder>();
    splash->on_update = [&](Recorder&) {
        // Update runs again in the second frame; without this check it would ask for another load
        // and replace the operation being watched.
        if (!op) op = rt.scenes().load_async("Menu");
    };
    rt.run_frame(kDt);  // asks for the load during its update
    ASSERT_TRUE(op);
    EXPECT_EQ(rt.scenes().active_name(), "Splash");
    EXPECT_FALSE(op->is_done());
    // Progress stays at or below 0.9 while the scene is not yet switched, and reaches 1 when it
    // is.
    EXPECT_LE(op->progress(), 0.9f);
    rt.run_frame(kDt);  // the next frame ends in the new scene
    EXPECT_TRUE(op->is_done());
    EXPECT_EQ(rt.scenes().active_name(), "Menu");
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

TEST_F(SceneLoads, TheNewestRequestWins) {
    rt.scenes().load_async("Menu");
    rt.scenes().load(0);
    rt.run_frame(kDt);
    EXPECT_EQ(rt.scenes().active_name(), "Splash");
    // One build from SetUp and one for the second request: Menu was dropped before it was built.
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(rt.scenes().load_pending());
}

TEST_F(SceneLoads, SurvivorsKeepRunningAcrossLoads) {
    GameObject& keep = rt.scenes().active()->create_object("Keeper");
    keep.add_component<Recorder>(j);
    keep.dont_destroy_on_load();
    Ref<GameObject> ref(&keep);
    rt.scenes().load("Menu");
    rt.run_frame(kDt);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->survives_scene_load());
    // The object is now found in the persistent scene at the same address, so it was moved there
    // and not copied.
    EXPECT_EQ(rt.persistent_scene().find("Keeper"), &keep);
    j.clear();
    rt.run_frame(kDt);
    // Gives the position of a line, or the number of lines when it is missing.
    auto at = [&](const char* line) {
        return std::find(j.lines.begin(), j.lines.end(), line) - j.lines.begin();
    };
    EXPECT_LT(at("Keeper.Update"), at("MenuRoot.Update"));
    // Needed beside the check above, which would also pass if Menu's line were missing, as its
    // position would then be past the end.
    EXPECT_LT(at("MenuRoot.Update"), static_cast<long>(j.lines.size()));
}

TEST_F(SceneLoads, UnknownScenesAndBrokenFilesAreLoggedAndTheSceneStays) {
    log::begin_capture();
    rt.scenes().load("Nowhere");
    rt.scenes().load(17);
    rt.run_frame(kDt);
    // Listed in the build order, so unlike the two before it this request gets as far as the
    // reader and fails there.
    rt.scenes().load("Broken");
    rt.run_frame(kDt);
    const std::string logged = log::end_capture();
    // Splash is still active after both frames, so no failed request cost the running scene.
    EXPECT_EQ(rt.scenes().active_name(), "Splash");
    EXPECT_NE(logged.find("cannot load scene \"Nowhere\": it is not in the build order"),
              std::string::npos);
    EXPECT_NE(logged.find("cannot load scene 17: the build order has 3 scenes"), std::string::npos);
    // The reader's own text is carried into the logged line after the scene's name.
    EXPECT_NE(logged.find("cannot load scene \"Broken\": x.json: not valid JSON"),
              std::string::npos);
}

}  // namespace
}  // namespace engine::test
