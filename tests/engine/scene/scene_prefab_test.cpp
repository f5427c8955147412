// Prefabs: instances inserted in place, overrides, children+, renamed roots, nesting, and the
// rule that a path resolves in the file where it is written.
#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "engine/core/scene_loader.hpp"
#include "scene_test_support.hpp"

namespace scene_test {
namespace {

// The shared level prefab: a gameplay root with the hand and a handler, and a camera.
constexpr const char* kLevelPrefab = R"({"objects": [
    {"name": "LevelRoot", "children": [
        {"name": "Hand", "transform": {"position": [0, 0, 5]},
         "components": [{"type": "SceneMarker", "value": 1}, {"type": "SceneMarker", "value": 2}]},
        {"name": "Handler", "components": [
            {"type": "SceneProbe", "count": 1, "speed": 4.0, "label": "prefab",
             "marker": "LevelRoot/Hand:SceneMarker", "follow": "Player"}]},
        {"name": "Gameplay"}
    ]},
    {"name": "Camera", "components": [{"type": "SceneMarker", "value": 50}]}
]})";

// The level prefab is written once per test, and each test then supplies its own scene text. Tests
// that need further prefabs must write them before calling load, which reads the files at once.
class ScenePrefabs : public ::testing::Test {
  protected:
    void SetUp() override {
        register_test_types();
        // This file also marks the content folder: load passes no folder, so without build.json
        // above the scene the prefab paths would have no base.
        content.write("build.json",
                      R"({"scenes": [{"name": "Level", "file": "scenes/level.json"}]})");
        content.write("prefabs/level.json", kLevelPrefab);
    }

    std::unique_ptr<Scene> load(const std::string& text) {
        content.write("scenes/level.json", text);
        std::string error;
        // No content folder given: the one holding build.json above the file is used.
        auto scene = load_scene_file(content.path("scenes/level.json"), "Level", 1, error);
        EXPECT_TRUE(scene) << error;
        return scene;
    }

    ContentFolder content;
};

// Roots only, in scene order, which shows where the objects of a prefab were inserted.
std::vector<std::string> root_names(const Scene& s) {
    std::vector<std::string> out;
    for (auto& r : s.roots()) out.push_back(r->name());
    return out;
}

TEST_F(ScenePrefabs, InsertsThePrefabInPlaceAndAppliesOverrides) {
    auto scene = load(R"({"objects": [
        {"name": "Player"},
        {"prefab": "prefabs/level.json", "overrides": {
            "LevelRoot/Handler": {"SceneProbe": {"count": 3, "label": "Level03", "follow": "After"}},
            "LevelRoot/Hand": {"active": false, "tag": "Player", "layer": "Walls",
                               "transform": {"position": [1, 2]}, "SceneMarker#2": {"value": 22}},
            "LevelRoot/Gameplay": {"children+": [
                {"name": "Wall", "components": [{"type": "SceneProbe", "follow": "LevelRoot/Hand"}]},
                {"name": "Spikes"}]}
        }},
        {"name": "After", "components": [
            {"type": "SceneProbe", "follow": "LevelRoot/Gameplay/Wall", "marker": "Camera"}]}
    ]})");
    ASSERT_TRUE(scene);
    // Three entries give four roots: the prefab entry is replaced on the spot by both of its
    // top-level objects, between Player and After.
    EXPECT_EQ(root_names(*scene),
              (std::vector<std::string>{"Player", "LevelRoot", "Camera", "After"}));

    const GameObject* hand = scene->find("LevelRoot/Hand");
    ASSERT_TRUE(hand);
    EXPECT_FALSE(hand->active_self());
    EXPECT_EQ(hand->tag(), "Player");
    EXPECT_EQ(hand->layer(), 8);
    // A partial transform override keeps what it does not name.
    EXPECT_FLOAT_EQ(hand->transform().local_position().x, 1);
    EXPECT_FLOAT_EQ(hand->transform().local_position().y, 2);
    // The prefab has [0, 0, 5] and the override gives [1, 2], so x and y are replaced and z stays
    // 5.
    EXPECT_FLOAT_EQ(hand->transform().local_position().z, 5);
    const auto markers = hand->get_components<SceneMarker>();
    ASSERT_EQ(markers.size(), 2u);
    // "SceneMarker#2" counts from one and picks the second component of that type, so the first
    // keeps the prefab's value.
    EXPECT_EQ(markers[0]->value, 1);
    EXPECT_EQ(markers[1]->value, 22);

    const auto* handler = scene->find("LevelRoot/Handler")->get_component<SceneProbe>();
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->count, 3);
    EXPECT_EQ(handler->label, "Level03");
    // Overrides work field by field: count and label were replaced in this component, speed was
    // not mentioned.
    EXPECT_FLOAT_EQ(handler->speed, 4.0f);  // not overridden: the prefab's value
    // Written in the prefab: its own objects.
    EXPECT_EQ(handler->marker.get(), markers[0]);
    // Written in the scene's override: the scene's objects.
    EXPECT_EQ(handler->follow.get(), scene->find("After"));

    const GameObject* gameplay = scene->find("LevelRoot/Gameplay");
    // Gameplay has no children in the prefab, so both come from "children+", in the order written.
    ASSERT_EQ(gameplay->child_count(), 2u);
    EXPECT_EQ(gameplay->child(0)->name(), "Wall");
    EXPECT_EQ(gameplay->child(1)->name(), "Spikes");
    // Wall is written in the scene but follows an object that came from the prefab, so scene paths
    // must see the inserted objects too.
    EXPECT_EQ(gameplay->child(0)->get_component<SceneProbe>()->follow.get(), hand);

    const auto* after = scene->find("After")->get_component<SceneProbe>();
    // The reverse direction also works: a scene object refers to a child that an override added to
    // the instance.
    EXPECT_EQ(after->follow.get(), gameplay->child(0));
    ASSERT_TRUE(after->marker);
    EXPECT_EQ(after->marker->value, 50);
}

// The prefab's handler follows "Player", which the prefab itself does not contain. The lookup
// tries the prefab's own objects first and then the scene's top level, so such a prefab depends on
// the scene having an object of that name.
TEST_F(ScenePrefabs, PrefabReferencesFallBackToTheScenesTopLevel) {
    auto scene = load(R"({"objects": [{"name": "Player"}, {"prefab": "prefabs/level.json"}]})");
    ASSERT_TRUE(scene);
    const auto* handler = scene->find("LevelRoot/Handler")->get_component<SceneProbe>();
    EXPECT_EQ(handler->follow.get(), scene->find("Player"));
}

// Both instances come from one file whose paths say "Panel", although neither root keeps that
// name. Override keys also use the name written in the prefab, "Panel/Button", while the rest of
// the scene has to use the new one.
TEST_F(ScenePrefabs, EachInstanceOfARenamedPrefabRefersToItsOwnObjects) {
    content.write("prefabs/panel.json", R"({"objects": [
        {"name": "Panel", "children": [
            {"name": "Button", "components": [{"type": "SceneMarker"}]},
            {"name": "Label", "components": [{"type": "SceneProbe", "marker": "Panel/Button",
                                              "follow": "Panel"}]}]}
    ]})");
    auto scene = load(R"({"objects": [
        {"prefab": "prefabs/panel.json", "name": "WinPanel",
         "overrides": {"Panel/Button": {"SceneMarker": {"value": 1}}}},
        {"prefab": "prefabs/panel.json", "name": "LosePanel",
         "overrides": {"Panel/Button": {"SceneMarker": {"value": 2}}}},
        {"name": "Hud", "components": [{"type": "SceneProbe", "marker": "LosePanel/Button"}]}
    ]})");
    ASSERT_TRUE(scene);
    EXPECT_EQ(root_names(*scene), (std::vector<std::string>{"WinPanel", "LosePanel", "Hud"}));
    for (const char* name : {"WinPanel", "LosePanel"}) {
        SCOPED_TRACE(name);
        const GameObject* panel = scene->find_root(name);
        // A search on an object starts below it, so the path is "Label" without the panel's name.
        const auto* label = panel->find("Label")->get_component<SceneProbe>();
        // The prefab's "Panel" must lead to this instance's renamed root. A plain search of the
        // scene by name would find nothing.
        EXPECT_EQ(label->follow.get(), panel);
        EXPECT_EQ(label->marker.get(), panel->find("Button")->get_component<SceneMarker>());
    }
    // The second instance's override set 2 and the first one's set 1, so this value shows that the
    // new name selects the right instance and that the two do not share a component.
    EXPECT_EQ(scene->find("Hud")->get_component<SceneProbe>()->marker->value, 2);
}

// Count is 1 in the leaf, 2 in the branch and 3 in the scene, so the result shows which layer was
// applied last. Speed is set only by the branch and label only by the leaf, so both must come
// through the outer layers unchanged.
TEST_F(ScenePrefabs, NestedPrefabsApplyInnerThenOuterOverrides) {
    content.write("prefabs/leaf.json", R"({"objects": [
        {"name": "Leaf", "components": [{"type": "SceneProbe", "count": 1, "label": "leaf",
                                         "follow": "Leaf/Bud"}],
         "children": [{"name": "Bud"}]}
    ]})");
    content.write("prefabs/branch.json", R"({"objects": [
        {"name": "Branch", "children": [
            {"prefab": "prefabs/leaf.json", "overrides": {"Leaf": {"SceneProbe": {"count": 2, "speed": 9}}}}]},
        {"name": "Trunk", "components": [{"type": "SceneProbe", "follow": "Branch/Leaf/Bud"}]}
    ]})");
    auto scene = load(R"({"objects": [
        {"prefab": "prefabs/branch.json", "overrides": {
            "Branch/Leaf": {"SceneProbe": {"count": 3}, "children+": [{"name": "Flower"}]}}}
    ]})");
    ASSERT_TRUE(scene);
    // Leaf is inserted below Branch, where its entry stands, and so does not become a root.
    EXPECT_EQ(root_names(*scene), (std::vector<std::string>{"Branch", "Trunk"}));
    const GameObject* leaf = scene->find("Branch/Leaf");
    ASSERT_TRUE(leaf);
    const auto* probe = leaf->get_component<SceneProbe>();
    EXPECT_EQ(probe->count, 3);        // the scene wins over the branch
    EXPECT_FLOAT_EQ(probe->speed, 9);  // the branch's override stays
    EXPECT_EQ(probe->label, "leaf");
    // The leaf file says "Leaf/Bud", a path from its own root. It must still hold when Leaf sits
    // one level deeper, at Branch/Leaf.
    EXPECT_EQ(probe->follow.get(), leaf->find("Bud"));
    // Bud comes from the leaf prefab, and the scene's Flower is added after it.
    ASSERT_EQ(leaf->child_count(), 2u);
    EXPECT_EQ(leaf->child(1)->name(), "Flower");
    // Trunk belongs to the branch file and uses the path as seen from there, through the nested
    // prefab.
    EXPECT_EQ(scene->find("Trunk")->get_component<SceneProbe>()->follow.get(), leaf->find("Bud"));
}

TEST_F(ScenePrefabs, APathResolvesInTheFileWhereItIsWritten) {
    // Two top-level "Target"s: the scene's own comes first, the prefab brings the other.
    content.write("prefabs/pair.json", R"({"objects": [
        {"name": "One", "components": [{"type": "SceneProbe", "follow": "Target"},
                                       {"type": "SceneProbe", "follow": "Target"}]},
        {"name": "Target", "tag": "FromPrefab"}]})");
    auto scene = load(R"({"objects": [
        {"name": "Target", "tag": "FromScene"},
        {"prefab": "prefabs/pair.json", "overrides": {"One": {"SceneProbe#2": {"follow": "Target"}}}}
    ]})");
    ASSERT_TRUE(scene);
    // Both probes hold the same text, "Target". The first was written in the prefab, while the
    // second was replaced by the scene's override.
    const auto probes = scene->find("One")->get_components<SceneProbe>();
    ASSERT_EQ(probes.size(), 2u);
    // Both references must be set before their tags are read below.
    ASSERT_TRUE(probes[0]->follow);
    ASSERT_TRUE(probes[1]->follow);
    // The two objects share a name, so only the tag tells them apart. Taking the first match in
    // the scene would give FromScene here as well.
    EXPECT_EQ(probes[0]->follow->tag(), "FromPrefab");
    EXPECT_EQ(probes[1]->follow->tag(), "FromScene");
}

}  // namespace
}  // namespace scene_test
