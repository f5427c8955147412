// The running canvases in draw order: a list a caller holds stays as it is while the order
// changes under it (a canvas shown or hidden, an order changed in code), and the list's room
// is used again once nobody holds it.
#include <gtest/gtest.h>

#include <vector>

#include "ui/canvas_registry.hpp"
#include "ui_test_support.hpp"

namespace ui_test {
namespace {

class CanvasRegistryTest : public UiFixture {
  protected:
    Canvas& add_canvas(const std::string& name, int order) {
        Canvas& c = scene().create_object(name).add_component<Canvas>();
        c.sortingOrder = order;
        return c;
    }
    CanvasRegistry& registry() { return CanvasRegistry::of(rt); }
};

TEST_F(CanvasRegistryTest, AHeldListStaysAsItWasWhileTheOrderChanges) {
    Canvas& over = add_canvas("Over", 5);
    const CanvasRegistry::List held = registry().in_draw_order(rt);
    ASSERT_EQ(*held, (std::vector<Canvas*>{canvas, &over}));

    struct Change {
        const char* what;
        std::function<void()> apply;
        std::vector<Canvas*> now;
    };
    Canvas* under = nullptr;
    const std::vector<Change> changes = {
        {"a canvas added under the others",
         [&] { under = &add_canvas("Under", -1); },
         {nullptr, canvas, &over}},
        {"an order changed in code", [&] { over.sortingOrder = -2; }, {&over, nullptr, canvas}},
        {"a canvas hidden", [&] { over.game_object().set_active(false); }, {nullptr, canvas}},
    };
    for (const Change& change : changes) {
        change.apply();
        std::vector<Canvas*> expected = change.now;
        for (Canvas*& c : expected)
            if (!c) c = under;
        EXPECT_EQ(*registry().in_draw_order(rt), expected) << change.what;
        EXPECT_EQ(*held, (std::vector<Canvas*>{canvas, &over}))
            << "the held list after " << change.what;
    }
}

TEST_F(CanvasRegistryTest, AListNobodyHoldsIsFilledAgainInPlace) {
    const std::vector<Canvas*>* first = registry().in_draw_order(rt).get();
    add_canvas("Over", 5);
    const CanvasRegistry::List again = registry().in_draw_order(rt);
    EXPECT_EQ(again.get(), first) << "no new list while none is held";
    EXPECT_EQ(again->size(), 2u);
}

}  // namespace
}  // namespace ui_test
