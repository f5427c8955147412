// Copying a live object tree: what is copied, where its references point, and when the copy
// wakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/scene/scene_test_support.hpp"

namespace scene_test {
namespace {

/// Writes down at Awake what its settings were then, so a test sees they were in place.
struct AwakeWitness : Component {
    int value = 0;
    void Awake() override { journal().push_back("Awake " + std::to_string(value)); }
    void OnEnable() override { journal().push_back("OnEnable " + std::to_string(value)); }
    // Listing value as a setting is what lets a copy carry it over; the hooks above then print the
    // number they find.
    static void describe(TypeBuilder<AwakeWitness>& b) { b.setting("value", &AwakeWitness::value); }
};

// SetUp does not register this type, so a copy has no table entry to make it from.
struct Unregistered : Component {};

// Each test starts with an empty active scene, registered component types and an empty journal.
class Instantiate : public ::testing::Test {
  protected:
    void SetUp() override {
        // Types go into the registry before a test copies anything, since a component of an
        // unknown type is left out of the copy.
        register_test_types();
        Registry::global().add<AwakeWitness>("AwakeWitness");
        rt.activate_scene(std::make_unique<Scene>("S", 0));
        // The scene was moved into the runtime, which now owns it, so the plain pointer is asked
        // back from there.
        scene = rt.scenes().active();
        // The journal lives outside the fixture, so lines from an earlier test would still be in
        // it.
        journal().clear();
    }

    Runtime rt{3};
    Scene* scene = nullptr;
};

TEST_F(Instantiate, CopiesTheTreeAndEverySettingButNotRunTimeState) {
    GameObject& holder = scene->create_object("Holder");
    holder.set_active(false);  // a template waits hidden
    GameObject& tile = holder.create_child("Tile");
    tile.set_tag("Item");
    tile.set_layer(9);
    tile.transform().set_local_position({1, 2, 3});
    tile.transform().set_local_scale({2, 2, 1});
    auto& probe = tile.add_component<SceneProbe>();
    probe.count = 7;
    probe.label = "seven";
    probe.palette = {Color{1, 0, 0, 1}};
    probe.mood = Mood::Angry;
    // Set to something other than 0, so that a copied value could be told from a fresh one.
    probe.presses = 5;
    GameObject& hidden = tile.create_child("Hidden");
    hidden.set_active(false);
    auto& marker = hidden.add_component<SceneMarker>();
    marker.value = 4;
    // Hidden object and disabled component are two separate flags, and both are checked on the
    // copy.
    marker.set_enabled(false);

    GameObject& list = scene->create_object("List");
    GameObject& copy = instantiate(tile, list);
    EXPECT_EQ(list.child(0), &copy);
    EXPECT_EQ(copy.name(), "Tile");
    EXPECT_EQ(copy.tag(), "Item");
    EXPECT_EQ(copy.layer(), 9);
    // Tile's own flag was never switched off, it was hidden through Holder alone; the copy
    // therefore shows under List.
    EXPECT_TRUE(copy.active_self());
    EXPECT_EQ(copy.transform().local_position(), Vec3(1, 2, 3));
    EXPECT_EQ(copy.transform().local_scale(), Vec3(2, 2, 1));
    auto* p = copy.get_component<SceneProbe>();
    ASSERT_TRUE(p);
    EXPECT_NE(p, &probe);
    EXPECT_EQ(p->count, 7);
    EXPECT_EQ(p->label, "seven");
    EXPECT_EQ(p->palette.size(), 1u);
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->presses, 0) << "run-time state starts fresh";

    GameObject* copied_hidden = copy.find("Hidden");
    ASSERT_TRUE(copied_hidden);
    EXPECT_FALSE(copied_hidden->active_self());
    auto* m = copied_hidden->get_component<SceneMarker>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->value, 4);
    EXPECT_FALSE(m->enabled());
    // Nothing clears the journal after SetUp, so this covers the making of the originals as well
    // as the copy.
    EXPECT_TRUE(journal().empty()) << "the hidden marker does not wake";
}

TEST_F(Instantiate, ReferencesIntoTheTemplatePointIntoTheCopy) {
    GameObject& outside = scene->create_object("Outside");
    auto& outside_marker = outside.add_component<SceneMarker>();
    GameObject& tile = scene->create_object("Tile");
    GameObject& part = tile.create_child("Part");
    part.add_component<SceneOther>();  // a first component of another type on the same object
    auto& part_marker = part.add_component<SceneMarker>();
    auto& probe = tile.add_component<SceneProbe>();
    probe.follow = &part;
    probe.marker = &part_marker;
    // One target inside the copied tree and one outside it, in the same list: the first must be
    // swapped for its copy, the second must stay.
    probe.markers = {&part_marker, &outside_marker};
    probe.on_press.add(Handler{Ref<Component>(&part_marker), "Ping", {}});
    // The third field is the argument for the call: 2 reaches Add and comes back below as "Add 2"
    // and as the outside marker's value.
    probe.on_press.add(Handler{Ref<Component>(&outside_marker), "Add", 2});

    GameObject& copy = instantiate(tile, scene->create_object("List"));
    auto* p = copy.get_component<SceneProbe>();
    GameObject* copied_part = copy.find("Part");
    ASSERT_TRUE(p && copied_part);
    auto* copied_marker = copied_part->get_component<SceneMarker>();
    EXPECT_EQ(p->follow.get(), copied_part);
    // Finding the copied object is not enough here: its first component is a SceneOther, so the
    // match must also go by the component.
    EXPECT_EQ(p->marker.get(), copied_marker);
    ASSERT_EQ(p->markers.size(), 2u);
    EXPECT_EQ(p->markers[0].get(), copied_marker);
    EXPECT_EQ(p->markers[1].get(), &outside_marker) << "a reference elsewhere keeps its target";

    // Drops whatever was written while the objects were made, leaving the lines of the two
    // handlers.
    journal().clear();
    p->on_press.invoke();
    // Handlers run in the order they were added. The copied Part has the same name as the
    // original, so the line alone does not tell which of the two was pinged.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Ping Part", "Add 2"}));
    EXPECT_EQ(outside_marker.value, 2);
    EXPECT_EQ(part_marker.value, 0);
}

TEST_F(Instantiate, TheCopyWakesWholeWithItsSettingsInPlace) {
    GameObject& tile = scene->create_object("Tile");
    // Hidden before the witnesses are attached, so they do not wake with their settings still at
    // 0; the empty journal below covers them as well as the first copy.
    tile.set_active(false);
    auto& witness = tile.add_component<AwakeWitness>();
    witness.value = 3;
    tile.create_child("Child").add_component<AwakeWitness>().value = 4;
    GameObject& list = scene->create_object("List");

    GameObject& hidden_copy = instantiate(tile, list);
    EXPECT_FALSE(hidden_copy.active_self()) << "a hidden original makes a hidden copy";
    EXPECT_TRUE(journal().empty());

    tile.set_active(true);
    // Showing the original wakes its own witnesses, and their lines must not mix with those of the
    // second copy.
    journal().clear();
    instantiate(tile, list);
    // Both Awakes come before the first OnEnable, parent before child. The numbers 3 and 4 in
    // place of the default 0 show that the settings were written before Awake ran.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"Awake 3", "Awake 4", "OnEnable 3", "OnEnable 4"}));
}

TEST_F(Instantiate, AComponentOfAnUnregisteredTypeIsLeftOutWithAnError) {
    GameObject& tile = scene->create_object("Tile");
    tile.add_component<Unregistered>();
    // Attached after the unregistered one, to show that the copying goes on past the component it
    // skips.
    tile.add_component<SceneMarker>().value = 6;
    log::begin_capture();
    GameObject& copy = instantiate(tile, scene->create_object("List"));
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("'Tile'"), std::string::npos) << logged;
    // The skipped component leaves no placeholder behind, and the transform is not counted in this
    // list.
    ASSERT_EQ(copy.components().size(), 1u);
    EXPECT_EQ(copy.get_component<SceneMarker>()->value, 6);
}

}  // namespace
}  // namespace scene_test
