// What the frame keeps from one frame to the next instead of working it out again: each object's
// active-in-hierarchy flag, the list of components a frame runs, and whether a type has an
// Update or a LateUpdate of its own. Each must follow every change to the trees at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "recorder.hpp"

namespace engine::test {
namespace {

// Root > Middle > Leaf, and a second top-level object Other.
struct Trees : ::testing::Test {
    Journal j;
    Runtime rt{1};
    Scene* scene = nullptr;
    GameObject* root = nullptr;
    GameObject* middle = nullptr;
    GameObject* leaf = nullptr;
    GameObject* other = nullptr;

    void SetUp() override {
        auto s = std::make_unique<Scene>("S", 0);
        root = &s->create_object("Root");
        middle = &root->create_child("Middle");
        leaf = &middle->create_child("Leaf");
        other = &s->create_object("Other");
        leaf->add_component<Recorder>(j);
        rt.activate_scene(std::move(s));
        scene = rt.scenes().active();
    }

    /// How often Leaf's Update ran in one frame.
    int leaf_updates_in_a_frame() {
        j.clear();
        rt.run_frame(1.0f / 60);
        int n = 0;
        for (const auto& line : j.lines) n += line == "Leaf.Update";
        return n;
    }
};

TEST_F(Trees, ActiveInHierarchyFollowsShowingHidingAndMoving) {
    struct Case {
        const char* what;
        std::function<void(Trees&)> change;
        bool leaf_active;
    };
    const std::vector<Case> cases = {
        {"all shown", [](Trees&) {}, true},
        {"root hidden", [](Trees& t) { t.root->set_active(false); }, false},
        {"leaf hidden under a hidden root, root shown",
         [](Trees& t) {
             t.leaf->set_active(false);
             t.root->set_active(true);
         },
         false},
        {"leaf shown again", [](Trees& t) { t.leaf->set_active(true); }, true},
        {"middle hidden", [](Trees& t) { t.middle->set_active(false); }, false},
        {"leaf moved out to another shown object", [](Trees& t) { t.leaf->set_parent(t.other); },
         true},
        {"the new parent hidden", [](Trees& t) { t.other->set_active(false); }, false},
        {"leaf moved to the top level", [](Trees& t) { t.leaf->set_parent(nullptr); }, true},
        {"leaf moved under the hidden middle", [](Trees& t) { t.leaf->set_parent(t.middle); },
         false},
        {"middle shown", [](Trees& t) { t.middle->set_active(true); }, true},
    };
    for (const Case& c : cases) {
        c.change(*this);
        EXPECT_EQ(leaf->active_in_hierarchy(), c.leaf_active) << c.what;
        EXPECT_EQ(leaf_updates_in_a_frame(), c.leaf_active ? 1 : 0) << c.what;
    }
}

TEST_F(Trees, AChildMadeUnderAHiddenObjectIsHiddenAndAnAdoptedTreeIsShown) {
    middle->set_active(false);
    GameObject& late = middle->create_child("Late");
    EXPECT_FALSE(late.active_in_hierarchy());
    EXPECT_FALSE(late.create_child("Later").active_in_hierarchy());

    auto loose = std::make_unique<GameObject>("Loose");
    GameObject& below = loose->create_child("Below");
    loose->set_active(false);
    EXPECT_FALSE(below.active_in_hierarchy());
    GameObject& adopted = scene->adopt(std::move(loose));
    adopted.set_active(true);
    EXPECT_TRUE(below.active_in_hierarchy());
}

// The components a frame runs are kept from the frame before while the trees stay as they are;
// every kind of change between two frames, or inside one, shows in the next frame.
TEST_F(Trees, TheComponentsAFrameRunsFollowEveryChangeToTheTrees) {
    struct Case {
        const char* what;
        std::function<void(Trees&)> change;
        std::vector<std::string> updates;  // in the next frame, in order
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](Trees&) {}, {"Leaf"}},
        {"a component attached",
         [](Trees& t) { t.other->add_component<Recorder>(t.j); },
         {"Leaf", "Other"}},
        {"a component destroyed",
         [](Trees& t) {
             destroy(*t.other->get_component<Recorder>());
             t.rt.run_frame(1.0f / 60);  // gone at the end of that frame
         },
         {"Leaf"}},
        {"an object made with a component",
         [](Trees& t) { t.root->create_child("New").add_component<Recorder>(t.j); },
         {"Leaf", "New"}},
        {"the leaf moved after the new object",
         [](Trees& t) { t.leaf->set_parent(t.root->find_child("New")); },
         {"New", "Leaf"}},
        {"an object hidden", [](Trees& t) { t.root->find_child("New")->set_active(false); }, {}},
        {"hidden and shown again between frames",
         [](Trees& t) {
             t.root->find_child("New")->set_active(true);
             t.root->set_active(false);
             t.root->set_active(true);
         },
         {"New", "Leaf"}},
        {"an object destroyed",
         [](Trees& t) {
             destroy(*t.root->find_child("New"));
             t.rt.run_frame(1.0f / 60);
         },
         {}},
    };
    for (const Case& c : cases) {
        c.change(*this);
        j.clear();
        rt.run_frame(1.0f / 60);
        std::vector<std::string> updates;
        for (const auto& line : j.lines)
            if (line.ends_with(".Update")) updates.push_back(line.substr(0, line.size() - 7));
        EXPECT_EQ(updates, c.updates) << c.what;
    }
}

struct Quiet : Component {};
struct Ticking : Component {
    int updates = 0, late_updates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++late_updates; }
};
struct TicksThroughItsBase : Ticking {};

TEST(ComponentHooks, ATypeWithoutItsOwnUpdateIsToldApartFromOneThatInheritsOne) {
    auto& registry = Registry::global();
    const ComponentType& quiet = registry.add<Quiet>("TestQuietComponent");
    const ComponentType& ticking = registry.add<Ticking>("TestTickingComponent");
    const ComponentType& derived = registry.add<TicksThroughItsBase>("TestTicksThroughItsBase");
    EXPECT_FALSE(quiet.has_update);
    EXPECT_FALSE(quiet.has_late_update);
    EXPECT_TRUE(ticking.has_update);
    EXPECT_TRUE(ticking.has_late_update);
    EXPECT_TRUE(derived.has_update) << "an Update from a base between counts";
    EXPECT_TRUE(derived.has_late_update);

    // Made through the table and attached by hand alike, the inherited hooks run.
    Runtime rt{1};
    rt.activate_scene(std::make_unique<Scene>("S", 0));
    GameObject& o = rt.scenes().active()->create_object("O");
    auto& made = static_cast<TicksThroughItsBase&>(o.attach(derived.create()));
    auto& attached = o.add_component<TicksThroughItsBase>();
    rt.run_frame(1.0f / 60);
    rt.run_frame(1.0f / 60);
    for (const Ticking* t : {static_cast<Ticking*>(&made), static_cast<Ticking*>(&attached)}) {
        EXPECT_EQ(t->updates, 2);
        EXPECT_EQ(t->late_updates, 2);
    }
}

}  // namespace
}  // namespace engine::test
