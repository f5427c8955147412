// The render components without drawing: loading on Awake, shared materials, line point
// operations and what they report.
#include "../render_test_support.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/state_report.hpp"
#include "engine/render/display.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/resources.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

using namespace engine;

namespace {

// Checks what the render components store, resolve and log, without drawing a frame. The fixture
// gives its tests a temporary resource root, an emptied material library and an active scene; a
// test then adds components to objects and compares their fields, shared references, captured log
// text or the JSON report. Resource root and material library are static state that outlives a
// test, so they are reset on the way in and out. The registry test at the end needs no scene and
// runs without the fixture.
class RenderComponents : public ::testing::Test {
  protected:
    void SetUp() override {
        // Read before set_root replaces it; the other way round, TearDown would put the temporary
        // folder back as the root for later tests.
        old_root_ = Resources::root();
        Resources::set_root(dir.path().string());
        Material::clear_library();
        rt.activate_scene(std::make_unique<Scene>("Components", 0));
        // The scene was moved into the runtime, so this is a plain non-owning pointer. Once a test
        // activates another scene, it no longer names the active one.
        scene = rt.scenes().active();
    }
    // GoogleTest also runs this when a failed ASSERT leaves the test body early, so the static
    // state is restored then too.
    void TearDown() override {
        Resources::set_root(old_root_);
        Material::clear_library();
    }

    // Declared before the runtime and therefore destroyed after it.
    render_test::TempDir dir;
    Runtime rt{1};
    Scene* scene = nullptr;

  private:
    std::string old_root_;
};

TEST_F(RenderComponents, SpritePathIsLoadedOnAwake) {
    dir.write("Hands/Open.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="80">)"
                                R"(<rect width="40" height="80" fill="#fff"/></svg>)");
    auto waiting = std::make_unique<Scene>("Next", 1);
    // The reference stays good across the later std::move, which hands over the pointer to the
    // scene and leaves the scene object where it is.
    auto& r = waiting->create_object("Hand").add_component<SpriteRenderer>();
    r.spritePath = "Hands/Open";
    // Writing the field loads nothing while the scene is not active; activation runs Awake, which
    // does.
    EXPECT_FALSE(r.sprite());
    rt.activate_scene(std::move(waiting));
    ASSERT_TRUE(r.sprite());
    EXPECT_EQ(r.sprite()->path(), "Hands/Open");
    // 100 pixels make one world unit, so 40 x 80 pixels become 0.4 x 0.8.
    EXPECT_EQ(r.sprite()->world_size(), (Vec2{0.4f, 0.8f}));

    // On a component that is already awake, the setter stores the path and loads the sprite in one
    // step.
    r.set_sprite_path("builtin:Circle");
    EXPECT_EQ(r.spritePath, "builtin:Circle");
    EXPECT_EQ(r.sprite(), Resources::LoadSprite("builtin:Circle"));
}

TEST_F(RenderComponents, AMissingSpriteIsOneErrorNamingTheObjectAndThePath) {
    auto& a = scene->create_object("A").add_component<SpriteRenderer>();
    auto& b = scene->create_object("B").add_component<SpriteRenderer>();
    log::begin_capture();
    a.set_sprite_path("Nowhere/Hand");
    b.set_sprite_path("Nowhere/Hand");
    const std::string logged = log::end_capture();
    EXPECT_FALSE(a.sprite());
    EXPECT_NE(logged.find("error: A: SpriteRenderer: no sprite \"Nowhere/Hand\""),
              std::string::npos)
        << logged;
    // B asked for the same path and also got nothing, but the miss was already reported for A. The
    // error appears once for the path, not once per renderer.
    EXPECT_EQ(logged.find("error: B"), std::string::npos) << logged;
}

TEST_F(RenderComponents, RenderersNamingAMaterialShareIt) {
    auto& s = scene->create_object("S").add_component<SpriteRenderer>();
    auto& l = scene->create_object("L").add_component<LineRenderer>();
    auto& plain = scene->create_object("P").add_component<SpriteRenderer>();
    // Just the names are written here; material() finds the shared object when it is asked.
    s.materialName = l.materialName = "Rope";
    EXPECT_EQ(s.material(), l.material());
    EXPECT_EQ(s.material(), Material::named("Rope"));
    EXPECT_NE(plain.material(), s.material());
    // Renderers without a material name share one default, even across sprite and line renderers.
    EXPECT_EQ(plain.material(), scene->create_object("Q").add_component<LineRenderer>().material());

    auto own = std::make_shared<Material>("Own");
    // A material set directly takes precedence over the name "Rope" given earlier.
    s.set_material(own);
    EXPECT_EQ(s.material(), own);
}

TEST_F(RenderComponents, PositionCountGrowsWithTheLastPointAndShrinksFromTheEnd) {
    auto& l = scene->create_object("L").add_component<LineRenderer>();
    l.set_positionCount(2);
    // With no earlier point to copy, the new points start at zero.
    EXPECT_EQ(l.positions, (std::vector<Vec3>{{0, 0, 0}, {0, 0, 0}}));
    l.SetPosition(1, {1, 2, 3});
    // Growing from 2 to 4 appends two copies of the last point, {1, 2, 3}.
    l.set_positionCount(4);
    EXPECT_EQ(l.positions, (std::vector<Vec3>{{0, 0, 0}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}));
    l.set_positionCount(1);
    EXPECT_EQ(l.positionCount(), 1);
    const std::vector<Vec3> three{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // SetPositions sets the count as well: it goes from 1 to 3, which makes index 2 valid.
    l.SetPositions(three);
    EXPECT_EQ(l.GetPosition(2), (Vec3{3, 0, 0}));
}

TEST_F(RenderComponents, BadLineIndicesAreLoggedAndChangeNothing) {
    auto& l = scene->create_object("Rope").add_component<LineRenderer>();
    const std::vector<Vec3> two{{1, 1, 0}, {2, 2, 0}};
    l.SetPositions(two);
    struct Case {
        const char* what;
        // Held as a callable so that the operation runs inside the capture of its own loop pass.
        std::function<void()> call;
        const char* expected;
    };
    // With two points the valid indices are 0 and 1, so 2 is the first one past the end. A failed
    // get answers with a zero vector.
    const std::vector<Case> cases{
        {"set past the end",
         [&] {
             l.SetPosition(2, {9, 9, 9});
         },
         "SetPosition(2) out of range"},
        {"set negative",
         [&] {
             l.SetPosition(-1, {9, 9, 9});
         },
         "SetPosition(-1) out of range"},
        {"get past the end", [&] { EXPECT_EQ(l.GetPosition(5), Vec3{}); }, "GetPosition(5)"},
        {"get negative", [&] { EXPECT_EQ(l.GetPosition(-3), Vec3{}); }, "GetPosition(-3)"},
        {"negative count", [&] { l.set_positionCount(-1); }, "cannot have -1 points"},
    };
    for (const Case& c : cases) {
        log::begin_capture();
        c.call();
        const std::string logged = log::end_capture();
        EXPECT_NE(logged.find(std::string("error: Rope: LineRenderer: ")), std::string::npos)
            << c.what << ": " << logged;
        EXPECT_NE(logged.find(c.expected), std::string::npos) << c.what << ": " << logged;
        // Compared after every call, so a change is blamed on the case that made it.
        EXPECT_EQ(l.positions, two) << c.what;
    }
}

TEST_F(RenderComponents, ReportsDescribeEachRendererUnderItsObject) {
    // The registry test calls this too, so registering twice in one process has to work.
    register_render_components();
    GameObject& hand = scene->create_object("Hand");
    auto& s = hand.add_component<SpriteRenderer>();
    s.set_sprite_path("builtin:Square");
    s.flipX = true;
    s.sortingOrder = 3;
    // These values, like the width 0.25 below, are exact in binary, so float fields compare equal
    // to the JSON doubles.
    s.color = {1, 0.5f, 0, 1};
    s.materialName = "Hand";
    auto& l = hand.create_child("Rope").add_component<LineRenderer>();
    const std::vector<Vec3> two{{1, 2, 3}, {4, 5, 6}};
    l.SetPositions(two);
    l.width = 0.25f;
    scene->create_object("Label").add_component<Text>().text = "Level 3";
    scene->create_object("Empty").add_component<SpriteRenderer>();

    const nlohmann::json report = report_components(rt);
    // Compares the whole object, so an extra or missing key fails as well. The last two keys are
    // the resolved sprite and material, not scene fields.
    EXPECT_EQ(report["SpriteRenderer"]["Hand"], (nlohmann::json{{"spritePath", "builtin:Square"},
                                                                {"color", {1.0, 0.5, 0.0, 1.0}},
                                                                {"flipX", true},
                                                                {"flipY", false},
                                                                {"sortingOrder", 3},
                                                                {"materialName", "Hand"},
                                                                {"sprite", "builtin:Square"},
                                                                {"material", "Hand"}}));
    EXPECT_TRUE(report["SpriteRenderer"]["Empty"]["sprite"].is_null());
    // A child is keyed by its path from the root object, joined with a slash.
    EXPECT_EQ(report["LineRenderer"]["Hand/Rope"]["positions"],
              (nlohmann::json{{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}}));
    EXPECT_EQ(report["LineRenderer"]["Hand/Rope"]["width"], 0.25);
    EXPECT_EQ(report["Text"]["Label"]["text"], "Level 3");
}

TEST(RenderRegistry, RegistersTheRenderComponentsWithTheirSceneFields) {
    register_render_components();
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    for (const Case& c :
         {Case{"Camera", {"orthographicSize", "backgroundColor"}},
          Case{"SpriteRenderer",
               {"spritePath", "color", "flipX", "flipY", "sortingOrder", "materialName"}},
          Case{"LineRenderer", {"width", "color", "sortingOrder", "materialName", "positions"}},
          Case{"Text", {"text", "fontSize", "color", "alignment", "sortingOrder"}}}) {
        const ComponentType* t = Registry::global().find(c.type);
        // Stops the test before a null type is dereferenced below.
        ASSERT_TRUE(t) << c.type;
        // Checks presence alone: a further field on a type would not fail here.
        for (const char* f : c.fields) EXPECT_TRUE(t->field(f)) << c.type << "." << f;
    }
}

}  // namespace
