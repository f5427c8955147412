// Loading scene files into objects: the tree, every kind of field and references by path.
#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "engine/core/scene_loader.hpp"
#include "scene_test_support.hpp"

namespace scene_test {
namespace {

// Googletest builds a fresh fixture object for each test, so the content member is not carried
// over from one test to the next. The component types and the journal are reached through
// functions outside the class, which is why SetUp has to prepare them every time.
class SceneLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        register_test_types();
        // Entries left here by other code would fail the tree test, which ends by expecting an
        // empty journal.
        journal().clear();
    }

    // Writes the text to one fixed path and loads it from disk, so a second call in the same test
    // replaces the first file. The name "Test" and the build index 4 are plain arguments that the
    // tree test reads back from the scene.
    std::unique_ptr<Scene> load(const std::string& text) {
        content.write("scenes/test.json", text);
        std::string error;
        auto scene =
            load_scene_file(content.path("scenes/test.json"), "Test", 4, error, content.dir());
        // This check does not stop the test: on failure it prints the loader's error and a null
        // pointer is still returned. Callers therefore assert the scene before they dereference
        // it.
        EXPECT_TRUE(scene) << error;
        return scene;
    }

    ContentFolder content;
};

// Keeps the order and any duplicates, so one comparison of the whole vector checks the kinds,
// their number and their sequence.
std::vector<std::string> component_types(const GameObject& o) {
    std::vector<std::string> out;
    for (auto& c : o.components()) out.emplace_back(c->type_name());
    return out;
}

// Lists direct children only: for Hand this gives Line, Holder and Tip, but not the Sprite below
// Holder.
std::vector<std::string> child_names(const GameObject& o) {
    std::vector<std::string> out;
    for (auto& c : o.children()) out.push_back(c->name());
    return out;
}

// The tolerance is absolute and applies to each axis separately.
void expect_near(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(SceneLoading, BuildsTheTreeWithItsObjectKeysAndOrder) {
    auto scene = load(R"({"objects": [
        {"name": "Hand", "tag": "Player", "layer": "Hand", "active": true,
         "transform": {"position": [0, -2, 0.5], "rotation": 30, "scale": [2, 3]},
         "components": [{"type": "SceneMarker"}, {"type": "SceneProbe"}, {"type": "SceneMarker"}],
         "children": [
            {"name": "Line", "active": false},
            {"name": "Holder", "layer": 9, "transform": {"rotation": [0, 0, 90]},
             "children": [{"name": "Sprite"}]},
            {"name": "Tip"}
         ]},
        {"name": "Empty"}
    ]})");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name(), "Test");
    EXPECT_EQ(scene->build_index(), 4);
    EXPECT_FALSE(scene->running());
    // Must be an ASSERT, because the code below indexes both roots.
    ASSERT_EQ(scene->roots().size(), 2u);

    const GameObject& hand = *scene->roots()[0];
    EXPECT_EQ(hand.name(), "Hand");
    EXPECT_EQ(hand.tag(), "Player");
    // The file gives this layer by name, while Holder below gives the number 9 directly; both
    // forms must end up as a layer number.
    EXPECT_EQ(hand.layer(), 10);
    EXPECT_TRUE(hand.active_self());
    expect_near(hand.transform().local_position(), {0, -2, 0.5f});
    // A single number is a turn about z in degrees, and Holder's [0, 0, 90] is the three-axis form
    // of the same field. The angle is read back out of a quaternion, so the tolerance is wider
    // than the one for positions.
    EXPECT_NEAR(hand.transform().local_rotation().z_degrees(), 30, 1e-3f);
    // Two numbers set x and y; z keeps its default.
    expect_near(hand.transform().local_scale(), {2, 3, 1});
    EXPECT_EQ(component_types(hand),
              (std::vector<std::string>{"SceneMarker", "SceneProbe", "SceneMarker"}));
    EXPECT_EQ(child_names(hand), (std::vector<std::string>{"Line", "Holder", "Tip"}));
    EXPECT_FALSE(hand.child(0)->active_self());

    // Paths start at a root's name and go down one child name per slash.
    const GameObject* holder = scene->find("Hand/Holder");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->layer(), 9);
    EXPECT_NEAR(holder->transform().local_rotation().z_degrees(), 90, 1e-3f);
    EXPECT_EQ(holder->parent(), &hand);
    // The scene pointer has to be set at every depth, so it is checked on a child here and on a
    // grandchild below.
    EXPECT_EQ(holder->scene(), scene.get());
    ASSERT_TRUE(scene->find("Hand/Holder/Sprite"));
    EXPECT_EQ(scene->find("Hand/Holder/Sprite")->scene(), scene.get());

    // This object gives nothing but a name, so the values below are the defaults for keys that are
    // absent.
    const GameObject& empty = *scene->roots()[1];
    EXPECT_EQ(empty.tag(), "Untagged");
    EXPECT_EQ(empty.layer(), 0);
    EXPECT_TRUE(empty.active_self());
    expect_near(empty.transform().local_position(), {0, 0, 0});
    EXPECT_EQ(empty.transform().local_rotation(), Quat::identity());
    expect_near(empty.transform().local_scale(), {1, 1, 1});
    EXPECT_TRUE(empty.components().empty());

    // Building calls no hook: the runtime awakens the scene when it becomes active.
    EXPECT_TRUE(journal().empty());
}

TEST_F(SceneLoading, LoadsEveryKindOfFieldAndKeepsDefaultsOfAbsentOnes) {
    auto scene = load(R"({"objects": [
        {"name": "A", "components": [
            {"type": "SceneProbe", "flag": true, "count": -7, "speed": 2.25, "label": "hello",
             "offset": [1, 2], "target": [3, 4, 5], "tint": "#ff000080",
             "palette": [[0, 1, 0], "#0000ff"], "mask": ["Walls", "Hazards"], "mood": "Angry"},
            {"type": "SceneProbe", "mask": 5, "mood": 0, "target": [7, 8]}
        ]}
    ]})");
    ASSERT_TRUE(scene);
    // The probes come back in the order they were written: the first sets the plain fields, the
    // second sets only a few, partly in other notations.
    const auto probes = scene->find("A")->get_components<SceneProbe>();
    ASSERT_EQ(probes.size(), 2u);
    const SceneProbe& p = *probes[0];
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -7);
    EXPECT_FLOAT_EQ(p.speed, 2.25f);
    EXPECT_EQ(p.label, "hello");
    EXPECT_FLOAT_EQ(p.offset.x, 1);
    EXPECT_FLOAT_EQ(p.offset.y, 2);
    expect_near(p.target, {3, 4, 5});
    EXPECT_FLOAT_EQ(p.tint.r, 1);
    EXPECT_FLOAT_EQ(p.tint.g, 0);
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p.tint.a, 128 / 255.0f, 1e-6f);
    ASSERT_EQ(p.palette.size(), 2u);
    EXPECT_FLOAT_EQ(p.palette[0].g, 1);
    EXPECT_FLOAT_EQ(p.palette[1].b, 1);
    // "#0000ff" has no alpha digits, so the colour has to come out opaque.
    EXPECT_FLOAT_EQ(p.palette[1].a, 1);
    // Each layer name becomes one bit: Walls is layer 8 and Hazards layer 9, so the mask is 256 +
    // 512 = 768.
    EXPECT_EQ(p.mask.bits, (1u << 8) | (1u << 9));
    EXPECT_EQ(p.mood, Mood::Angry);

    const SceneProbe& q = *probes[1];
    // A plain number is taken as the bits themselves, not as a layer index: 5 selects layers 0 and
    // 2, whereas layer 5 would be 32.
    EXPECT_EQ(q.mask.bits, 5u);
    // An enum field accepts its number as well as its name.
    EXPECT_EQ(q.mood, Mood::Calm);
    expect_near(q.target, {7, 8, 0});
    EXPECT_FALSE(q.flag);
    EXPECT_EQ(q.count, 0);
    // The defaults of absent fields are the component's own initial values, which need not be zero
    // or empty, as this speed and the label below show.
    EXPECT_FLOAT_EQ(q.speed, 1.5f);
    EXPECT_EQ(q.label, "none");
    EXPECT_TRUE(q.palette.empty());
}

// Player is written before World, so a lookup made while only Player had been built would find
// nothing for its "World" paths. The markers carry different values, so a value tells which one a
// reference reached.
TEST_F(SceneLoading, ResolvesReferencesAcrossTheTreeIncludingLaterObjects) {
    auto scene = load(R"({"objects": [
        {"name": "Player", "components": [
            {"type": "SceneProbe", "follow": "World/Goal", "marker": "World/Goal:SceneMarker",
             "markers": ["World", "World/Goal:SceneMarker", "Player/Eye"]},
            {"type": "SceneProbe", "follow": null, "marker": null}
         ],
         "children": [{"name": "Eye", "components": [{"type": "SceneMarker", "value": 3}]}]},
        {"name": "World", "components": [
            {"type": "SceneOther"}, {"type": "SceneMarker", "value": 1}, {"type": "SceneMarker", "value": 2}],
         "children": [{"name": "Goal", "components": [{"type": "SceneMarker", "value": 9}]}]}
    ]})");
    ASSERT_TRUE(scene);
    const auto probes = scene->find("Player")->get_components<SceneProbe>();
    ASSERT_EQ(probes.size(), 2u);
    const SceneProbe& p = *probes[0];
    EXPECT_EQ(p.follow.get(), scene->find("World/Goal"));
    ASSERT_TRUE(p.marker);
    EXPECT_EQ(p.marker->value, 9);
    ASSERT_EQ(p.markers.size(), 3u);
    // "World" without a type: the first component that fits, past the SceneOther.
    EXPECT_EQ(p.markers[0]->value, 1);
    EXPECT_EQ(p.markers[1]->value, 9);
    // A path to the object's own child still starts at the root: "Player/Eye", not "Eye".
    EXPECT_EQ(p.markers[2]->value, 3);
    // An explicit null is valid input: it leaves the reference empty and the load succeeds.
    EXPECT_FALSE(probes[1]->follow);
    EXPECT_FALSE(probes[1]->marker);
}

TEST_F(SceneLoading, AComponentCanStartSwitchedOff) {
    auto scene = load(R"({"objects": [{"name": "A", "components": [
        {"type": "SceneMarker", "enabled": false, "value": 3},
        {"type": "SceneMarker", "enabled": true},
        {"type": "SceneOther"}]}]})");
    ASSERT_TRUE(scene);
    const auto& components = scene->find("A")->components();
    EXPECT_FALSE(components[0]->enabled());
    // The list hands out base components, and the cast is valid only because entry 0 was written
    // as a SceneMarker. Starting switched off must not keep the other fields from being loaded.
    EXPECT_EQ(static_cast<SceneMarker&>(*components[0]).value, 3);
    EXPECT_TRUE(components[1]->enabled());
    // Without the key a component starts enabled.
    EXPECT_TRUE(components[2]->enabled());
}

}  // namespace
}  // namespace scene_test
