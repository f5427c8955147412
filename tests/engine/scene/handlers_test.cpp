// Button handlers: wired in a scene file or in code, run in order, one failure never stops
// the rest.
#include "engine/core/handlers.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_loader.hpp"
#include "scene_test_support.hpp"

namespace scene_test {
namespace {

// The journal is shared by the tests and records what the marker operations did, so it is emptied
// before each one.
class SceneHandlers : public ::testing::Test {
  protected:
    void SetUp() override {
        register_test_types();
        journal().clear();
    }
};

TEST_F(SceneHandlers, WiredHandlersRunInOrderAndAFailureDoesNotStopTheNext) {
    // The entries reach their target in different ways: the first names the component type, the
    // others leave it out. Fail is aimed at another object and sits second, so four wired handlers
    // follow the failure.
    const auto scene_json = nlohmann::json::parse(R"({"objects": [
        {"name": "Panel", "children": [
            {"name": "Next", "components": [{"type": "SceneProbe"}, {"type": "SceneMarker"}]},
            {"name": "Broken", "components": [{"type": "SceneMarker"}]}]},
        {"name": "Button", "components": [{"type": "SceneProbe", "on_press": [
            {"target": "Panel/Next:SceneMarker", "operation": "Ping"},
            {"target": "Panel/Broken", "operation": "Fail"},
            {"target": "Panel/Next", "operation": "Say", "argument": "Level07"},
            {"target": "Panel/Next", "operation": "Add", "argument": 3},
            {"target": "Panel/Next", "operation": "Scale", "argument": 2},
            {"target": "Panel/Next", "operation": "Toggle", "argument": true}
        ]}]}
    ]})");
    std::string error;
    auto scene = load_scene_json(scene_json, "menu.json", ".", "Menu", 0, error);
    ASSERT_TRUE(scene) << error;
    Handlers& on_press = scene->find("Button")->get_component<SceneProbe>()->on_press;
    ASSERT_EQ(on_press.size(), 6u);
    // "Panel/Next" without a type: the first component with that operation, past the probe.
    auto* next = scene->find("Panel/Next")->get_component<SceneMarker>();
    // Targets are resolved by the time the scene is loaded, including the one whose operation will
    // fail when run.
    for (const Handler* h : on_press.wired()) EXPECT_TRUE(h->target);
    EXPECT_EQ(on_press.wired()[2]->target.get(), next);

    on_press.add([] { journal().push_back("from code"); });
    log::begin_capture();
    on_press.invoke();
    const std::string logged = log::end_capture();

    // Seven handlers ran and six left an entry; the refused Fail is the missing one.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Ping Next", "Say Level07", "Add 3", "Scale 2",
                                                   "Toggle true", "from code"}));
    // The 3 is from Add; the Scale by 2 that runs later leaves this value alone, otherwise it
    // would be 6.
    EXPECT_EQ(next->value, 3);
    EXPECT_NE(logged.find("Panel/Broken"), std::string::npos) << logged;
    EXPECT_NE(logged.find("the marker refused"), std::string::npos) << logged;
}

TEST_F(SceneHandlers, SkipsAHandlerWhoseTargetIsGoneAndLogsAFailingCodeHandler) {
    Handlers handlers;
    auto gone = std::make_unique<GameObject>("Gone");
    auto kept = std::make_unique<GameObject>("Kept");
    const ComponentType* marker_type = Registry::global().find("SceneMarker");
    ASSERT_TRUE(marker_type);
    Component& dead = gone->attach(marker_type->create());
    Component& alive = kept->attach(marker_type->create());

    // Taken while the target is alive; the Ref has to notice when its object is destroyed below.
    handlers.add(Handler{Ref<Component>(&dead), "Ping", {}});
    handlers.add([] { throw std::runtime_error("code handler broke"); });
    handlers.add(Handler{Ref<Component>(&alive), "Ping", {}});
    // A handler added in code does not go through the scene loader's checks, so a wrong argument
    // or an unknown operation is found when it is invoked.
    handlers.add(Handler{Ref<Component>(&alive), "Add", std::string("not a number")});
    handlers.add(Handler{Ref<Component>(&alive), "Missing", {}});
    handlers.add(Handler{Ref<Component>(&alive), "Say", std::string("last")});
    // Destroys the object with its component, so dead must not be used after this.
    gone.reset();

    log::begin_capture();
    handlers.invoke();
    const std::string logged = log::end_capture();
    // Two of the six handlers leave an entry. The one with the lost target is skipped and the
    // other three fail, each with its own message in the log.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Ping Kept", "Say last"}));
    EXPECT_NE(logged.find("code handler broke"), std::string::npos) << logged;
    EXPECT_NE(logged.find("wrong kind of argument"), std::string::npos) << logged;
    EXPECT_NE(logged.find("no operation \"Missing\""), std::string::npos) << logged;

    handlers.clear();
    EXPECT_EQ(handlers.size(), 0u);
    journal().clear();
    handlers.invoke();
    EXPECT_TRUE(journal().empty());
}

TEST_F(SceneHandlers, AHandlerThatClearsItsListStillLetsTheRestOfThisPressRun) {
    Handlers handlers;
    // Clears the list while it is being run, so invoke must not depend on the stored handlers
    // staying in place.
    handlers.add([&] { handlers.clear(); });
    handlers.add([] { journal().push_back("second"); });
    handlers.invoke();
    EXPECT_EQ(journal(), std::vector<std::string>{"second"});
    EXPECT_EQ(handlers.size(), 0u);
}

// gtest does not allow TEST and TEST_F in one suite, hence the separate suite name and the
// explicit registration.
TEST(SceneHandlersDump, WritesTargetsOperationsAndArgumentsBack) {
    register_test_types();
    GameObject button("Button");
    Component& marker = button.attach(Registry::global().find("SceneMarker")->create());
    Handlers handlers;
    handlers.add(Handler{Ref<Component>(&marker), "Add", 4});
    handlers.add(Handler{Ref<Component>(&marker), "Ping", {}});
    const nlohmann::json dumped = FieldCodec<Handlers>::dump(handlers);
    // A handler without an argument is written without that key, not with a null.
    EXPECT_EQ(dumped, nlohmann::json::parse(R"([
        {"target": "Button", "operation": "Add", "argument": 4},
        {"target": "Button", "operation": "Ping"}])"));
}

}  // namespace
}  // namespace scene_test
