// The loader installed in a SceneManager: scenes of the build order, loads in the background
// and designer files outside the build order, run by a Runtime.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_loader.hpp"
#include "scene_test_support.hpp"

namespace scene_test {
namespace {

// The tests advance time by whole frames of this length and never wait for a real clock.
constexpr float kFrame = 1.0f / 60.0f;

// Every test starts with Splash active and its objects awake, so a later change of scene, or the
// lack of one, can be told from the active name.
class SceneManagerLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        register_test_types();
        journal().clear();
        // The position in this list is the build index: Splash is 0, Menu 1 and Broken 2.
        content.write("build.json", R"({"scenes": [
            {"name": "Splash", "file": "scenes/splash.json"},
            {"name": "Menu", "file": "scenes/menu.json"},
            {"name": "Broken", "file": "scenes/broken.json"}]})");
        content.write(
            "scenes/splash.json",
            R"({"objects": [{"name": "Logo", "components": [{"type": "SceneMarker"}]}]})");
        content.write("prefabs/panel.json", R"({"objects": [
            {"name": "Panel", "children": [{"name": "Button", "components": [{"type": "SceneMarker"}]}]}]})");
        content.write("scenes/menu.json", R"({"objects": [
            {"prefab": "prefabs/panel.json"},
            {"name": "Title", "components": [{"type": "SceneProbe", "marker": "Panel/Button"}, {"type": "SceneMarker"}]}]})");
        // This is well-formed JSON with a component type that is not registered. The build order
        // can still be read with all three entries; the error appears only when the scene itself
        // is loaded.
        content.write("scenes/broken.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");

        std::string error;
        auto order = read_build_order(content.dir(), error);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // half-prepared runtime.
        ASSERT_EQ(order.size(), 3u) << error;
        runtime.scenes().set_build_order(std::move(order));
        // The build order and the loader are both in place before the first load, which asks for
        // Splash by name only.
        install_scene_loader(runtime.scenes(), content.dir());
        runtime.scenes().load("Splash");
        runtime.run_frame(kFrame);
        ASSERT_EQ(runtime.scenes().active_name(), "Splash");
    }

    // Members are destroyed in reverse order, so the runtime goes first, while the content folder
    // object still exists.
    ContentFolder content;
    Runtime runtime;
};

TEST_F(SceneManagerLoading, ABackgroundLoadSwitchesAtTheEndOfTheNextFrame) {
    // This entry comes from the frame run in SetUp. It is cleared next so that the later
    // comparison sees only what Menu adds.
    EXPECT_EQ(journal(), std::vector<std::string>{"Awake Logo"});
    journal().clear();

    auto progress = runtime.scenes().load_async("Menu");
    ASSERT_TRUE(progress);
    // Until a frame has run, the load must stay unfinished and Splash must stay active.
    EXPECT_FALSE(progress->is_done());
    EXPECT_LT(progress->progress(), 1.0f);
    EXPECT_EQ(runtime.scenes().active_name(), "Splash");

    runtime.run_frame(kFrame);
    EXPECT_EQ(runtime.scenes().active_name(), "Menu");
    EXPECT_EQ(runtime.scenes().active_build_index(), 1);
    EXPECT_TRUE(progress->is_done());
    EXPECT_FLOAT_EQ(progress->progress(), 1.0f);
    // The runtime, not the loader, awakens the new scene's objects, in hierarchy order.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Awake Button", "Awake Title"}));

    Scene* menu = runtime.scenes().active();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->running());
    // Title's path leads into a prefab instance of the same scene, so the reference must point at
    // that very component and not at a copy.
    EXPECT_EQ(menu->find("Title")->get_component<SceneProbe>()->marker.get(),
              menu->find("Panel/Button")->get_component<SceneMarker>());
}

// The same broken scene is requested through both routes, in the background and directly, with a
// frame after each so that the request is carried out.
TEST_F(SceneManagerLoading, ABrokenSceneIsLoggedAndTheActiveSceneStays) {
    log::begin_capture();
    auto progress = runtime.scenes().load_async("Broken");
    runtime.run_frame(kFrame);
    runtime.scenes().load("Broken");
    runtime.run_frame(kFrame);
    const std::string logged = log::end_capture();

    EXPECT_EQ(runtime.scenes().active_name(), "Splash");
    EXPECT_TRUE(progress->is_done()) << "a failed load is over";
    // Finished and failed are separate answers: code that waits for is_done gets out of its wait,
    // and must then ask failed to learn the outcome.
    EXPECT_TRUE(progress->failed());
    // The message names the file and then the place inside it, counted from zero: the first
    // object's first component.
    EXPECT_NE(
        logged.find(
            "scenes/broken.json: /objects/0/components/0/type: unknown component type \"Nope\""),
        std::string::npos)
        << logged;
}

TEST_F(SceneManagerLoading, LoadsADesignersFileOutsideTheBuildOrder) {
    // This folder holds only try.json. The prefab it names has to be found in the content folder
    // that was given to install_scene_loader.
    ContentFolder elsewhere;
    elsewhere.write("try.json",
                    R"({"objects": [{"prefab": "prefabs/panel.json", "name": "Trial"}]})");
    runtime.scenes().load_file(elsewhere.path("try.json"), "Trial", 7);
    runtime.run_frame(kFrame);
    ASSERT_EQ(runtime.scenes().active_name(), "Trial");
    // Name and index are taken from the caller: 7 lies outside the build order, whose indices run
    // from 0 to 2.
    EXPECT_EQ(runtime.scenes().active_build_index(), 7);
    // The instance's "name" replaces the prefab root's name Panel, so the path starts with Trial.
    EXPECT_TRUE(runtime.scenes().active()->find("Trial/Button"));
}

}  // namespace
}  // namespace scene_test
