// Layout groups placing their active children: order, spacing, padding, alignment, sizes
// they control, grid shapes and corners, passes when something changed, and fitted sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "ui/canvas_layout.hpp"
#include "ui_test_support.hpp"

namespace ui_test {
namespace {

// Rect holds the bottom-left corner with y pointing up, so a top edge is y + h. The tolerance
// absorbs float rounding, as when a width is divided by three, and the label tells apart several
// checks made in one test.
void expect_rect(const Rect& actual, const Rect& expected, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-3) << what;
    EXPECT_NEAR(actual.h, expected.h, 1e-3) << what;
}

// Tests build a group under the canvas, set its fields, run a pass and read canvas_rect(), which
// is measured from the canvas centre. Because the group is centred there too, its edges are plus
// and minus half its size.
class LayoutGroups : public UiFixture {
  protected:
    /// A group's object: `size` units centred on the canvas.
    RectTransform& group_object(Vec2 size) {
        // Both anchors are the same point, so the size delta is the full size and does not depend
        // on the screen.
        return add_rect(*canvas_object, "Group", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    }
    std::vector<RectTransform*> add_children(RectTransform& group, const std::vector<Vec2>& sizes) {
        std::vector<RectTransform*> out;
        // Every child starts centred on the group, all overlapping, so any other position found
        // after a pass was put there by the layout.
        for (std::size_t i = 0; i < sizes.size(); ++i)
            out.push_back(&add_rect(group.game_object(), "Item" + std::to_string(i), {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {0, 0}, sizes[i]));
        return out;
    }
    // Runs the canvas pass directly, without a whole frame. Field changes made before it show up
    // in the rectangles only after this call.
    void lay_out() { update_canvas_layout(rt); }
};

// Padding is ordered left, right, top, bottom. The first child therefore starts at x = -200 + 10 =
// -190 with its top at 500 - 30 = 470, and at 50 tall its y is 420.
TEST_F(LayoutGroups, AVerticalGroupStacksActiveChildrenInsideItsPadding) {
    RectTransform& group = group_object({400, 1000});  // x -200..200, y -500..500
    auto& layout = group.game_object().add_component<VerticalLayoutGroup>();
    layout.padding = {10, 20, 30, 0};
    layout.spacing = 5;
    auto items = add_children(group, {{100, 50}, {80, 60}, {120, 40}});
    // A hidden child takes up neither its height nor a spacing, so the third item moves straight
    // into its place.
    items[1]->game_object().set_active(false);
    items[1]->pivot = {0, 0};
    items[2]->pivot = {1, 1};  // pivots do not change where the rectangles go
    lay_out();

    expect_rect(items[0]->canvas_rect(), {-190, 420, 100, 50}, "first");
    // The top edge is 420 - 5 = 415, so y is 415 - 40 = 375. With its pivot at the upper right,
    // the transform lands at (-190 + 120, 415).
    expect_rect(items[2]->canvas_rect(), {-190, 375, 120, 40}, "third, in the hidden one's place");
    // The transforms follow, at each child's pivot.
    EXPECT_EQ(items[2]->transform().local_position(), (Vec3{-70, 415, 0}));

    // Showing the hidden child lays the group out again without being asked.
    items[1]->game_object().set_active(true);
    lay_out();
    // The shown child's top is at 415 and it is 60 tall, giving y = 355. The third then starts one
    // spacing lower, at 350, and ends at 310.
    expect_rect(items[1]->canvas_rect(), {-190, 355, 80, 60}, "second, shown");
    expect_rect(items[2]->canvas_rect(), {-190, 310, 120, 40}, "third, pushed down");

    // So does a change of the group's settings.
    layout.childAlignment = TextAnchor::UpperCenter;  // padded width 370 from x = -190
    lay_out();
    // The spare width is 370 - 100 = 270, and half of it, 135, goes to the left of the child. Only
    // x changes.
    expect_rect(items[0]->canvas_rect(), {-190 + 135, 420, 100, 50}, "centred");
}

TEST_F(LayoutGroups, AHorizontalGroupSharesItsWidthWhenItControlsAndExpands) {
    RectTransform& group = group_object({600, 100});  // x -300..300, y -50..50
    auto& layout = group.game_object().add_component<HorizontalLayoutGroup>();
    layout.spacing = 10;
    // Control lets the group set the children's sizes and expanding hands them the spare room.
    // With both on, starting widths of 50, 70 and 90 all come out equal and the height fills the
    // group.
    layout.childControlWidth = layout.childControlHeight = true;
    layout.childForceExpandWidth = layout.childForceExpandHeight = true;
    auto items = add_children(group, {{50, 20}, {70, 20}, {90, 20}});
    lay_out();

    // Two gaps of 10 leave 580 for three children, about 193.33 each, so item 1 starts near
    // -96.67.
    const float w = (600 - 20) / 3.0f;
    for (int i = 0; i < 3; ++i)
        expect_rect(items[i]->canvas_rect(), {-300 + i * (w + 10), -50, w, 100},
                    "item " + std::to_string(i));

    // Without control the children keep their sizes, aligned in the middle of the height.
    layout.childControlWidth = layout.childControlHeight = false;
    // With width expansion off the children stay packed together, so the row can be aligned as one
    // block.
    layout.childForceExpandWidth = false;
    layout.childAlignment = TextAnchor::MiddleRight;
    // The controlled pass resized the children, so known sizes are put back before the
    // uncontrolled one.
    for (RectTransform* item : items) item->sizeDelta = {50, 20};
    lay_out();
    // The row is 3 * 50 + 2 * 10 = 170 wide. Ending at 300 it starts at 130, and the last item
    // starts at 130 + 120 = 250. Vertically, 20 centred on 0 starts at -10.
    expect_rect(items[2]->canvas_rect(), {250, -10, 50, 20}, "last at the right edge");
    expect_rect(items[0]->canvas_rect(), {130, -10, 50, 20}, "first");
}

// Item 3 is the fourth child, counting from zero. It is the first to wrap in a line of three but
// not in a line of five, which makes its position tell the shapes apart.
struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    int columns, rows;
    Vec2 top_left_of_item_3;  // canvas units
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter to an existing fixture; TestWithParam would bring in a
// second Test base.
class GridShapes : public LayoutGroups, public ::testing::WithParamInterface<GridCase> {};

// Seven items in lines of three need three lines, the last holding one item; in rows of five they
// need two. From the lower right, item 3 begins the second row from the bottom, in the rightmost
// column: x = -290 + 220 = -70.
TEST_P(GridShapes, FillsCellsByItsConstraintFromItsStartCorner) {
    const GridCase c = GetParam();
    // 600 units wide: a padded 580 holds 5 cells of 100 with 10 between.
    RectTransform& group = group_object({600, 600});
    auto& grid = group.game_object().add_component<GridLayoutGroup>();
    grid.padding = {10, 10, 10, 10};
    grid.cellSize = {100, 80};
    grid.spacing = {10, 20};
    grid.constraint = c.constraint;
    // Set for every case, yet the flexible one still expects five columns, since it goes by the
    // width instead.
    grid.constraintCount = 3;
    grid.startCorner = c.corner;
    grid.startAxis = c.axis;
    // Children start at 1 x 1, so finding them at 100 x 80 shows that the grid imposes its cell
    // size.
    std::vector<Vec2> sizes(7, {1, 1});
    auto items = add_children(group, sizes);
    lay_out();

    EXPECT_EQ(grid.column_count(), c.columns);
    EXPECT_EQ(grid.row_count(), c.rows);
    for (RectTransform* item : items) EXPECT_EQ(item->size(), (Vec2{100, 80}));
    const Rect r = items[3]->canvas_rect();
    EXPECT_NEAR(r.x, c.top_left_of_item_3.x, 1e-3);
    // The expected point is a top edge while r.y is the bottom one, so the height is added.
    EXPECT_NEAR(r.y + r.h, c.top_left_of_item_3.y, 1e-3);
}

using Constraint = GridLayoutGroup::Constraint;
using Corner = GridLayoutGroup::Corner;
using Axis = GridLayoutGroup::Axis;
// The padded area's top-left corner is (-290, 290); a column is 110 wide, a row 100 tall.
INSTANTIATE_TEST_SUITE_P(Grids, GridShapes,
                         ::testing::Values(GridCase{"ThreeColumns",
                                                    Constraint::FixedColumnCount,
                                                    7,
                                                    Corner::UpperLeft,
                                                    Axis::Horizontal,
                                                    3,
                                                    3,
                                                    {-290, 190}},
                                           GridCase{"ThreeRows",
                                                    Constraint::FixedRowCount,
                                                    7,
                                                    Corner::UpperLeft,
                                                    Axis::Horizontal,
                                                    3,
                                                    3,
                                                    {-290, 190}},
                                           GridCase{"AsManyColumnsAsFit",
                                                    Constraint::Flexible,
                                                    7,
                                                    Corner::UpperLeft,
                                                    Axis::Horizontal,
                                                    5,
                                                    2,
                                                    {-290 + 330, 290}},
                                           GridCase{"FromTheLowerRight",
                                                    Constraint::FixedColumnCount,
                                                    7,
                                                    Corner::LowerRight,
                                                    Axis::Horizontal,
                                                    3,
                                                    3,
                                                    {-290 + 220, 290 - 100}},
                                           GridCase{"ColumnsFirst",
                                                    Constraint::FixedColumnCount,
                                                    7,
                                                    Corner::UpperLeft,
                                                    Axis::Vertical,
                                                    3,
                                                    3,
                                                    {-290 + 110, 290}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutGroups, AGridPlacesItsBlockByItsAlignment) {
    RectTransform& group = group_object({600, 600});
    auto& grid = group.game_object().add_component<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    // Alignment moves the block of cells as a whole, not each row by itself.
    grid.childAlignment = TextAnchor::MiddleCenter;
    auto items = add_children(group, {{1, 1}, {1, 1}, {1, 1}});
    lay_out();
    // A 200 x 200 block centred in the group.
    expect_rect(items[0]->canvas_rect(), {-100, 0, 100, 100});
    // The third item wraps to the second row and stays in its first column; a short last row is
    // not centred separately.
    expect_rect(items[2]->canvas_rect(), {-100, -100, 100, 100});
}

TEST_F(LayoutGroups, EveryFrameLaysOutEvenWithNothingDrawn) {
    RectTransform& group = group_object({400, 400});
    group.game_object().add_component<VerticalLayoutGroup>();
    auto items = add_children(group, {{100, 100}, {100, 100}});
    frame();  // a headless frame: no overlay pass runs
    // The second child spans y 0 to 100 and x -200 to -100, so its centred pivot is at (-150, 50).
    EXPECT_EQ(items[1]->transform().local_position(), (Vec3{-150, 50, 0}));
}

TEST_F(LayoutGroups, ForcedRebuildPlacesAFreshListAtOnceEvenWhenHidden) {
    RectTransform& group = group_object({400, 400});
    group.game_object().set_active(false);
    auto& layout = group.game_object().add_component<VerticalLayoutGroup>();
    layout.spacing = 10;
    auto items = add_children(group, {{100, 100}, {100, 100}});
    lay_out();  // hidden: the canvas pass leaves it alone
    // Still centred on the group at its own size, as add_children left it.
    expect_rect(items[1]->canvas_rect(), {-50, -50, 100, 100}, "not yet placed");

    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // The second child's top is 200 - 100 - 10 = 90, so its bottom is at -10. The forced rebuild
    // places children although the group is inactive.
    expect_rect(items[1]->canvas_rect(), {-200, 200 - 210, 100, 100}, "placed");
}

TEST_F(LayoutGroups, AFitterSizesTheContentToItsGroup) {
    // Stretched across the canvas and hung from its top edge, with a height of zero: whatever
    // height it ends with comes from the fitter, and the top pivot makes it grow downwards.
    RectTransform& list =
        add_rect(*canvas_object, "List", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto& layout = list.game_object().add_component<VerticalLayoutGroup>();
    layout.padding = {0, 0, 20, 30};
    layout.spacing = 10;
    auto& fitter = list.game_object().add_component<ContentSizeFitter>();
    // Only the vertical fit is set, so the width stays with the anchors.
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto items = add_children(list, {{300, 100}, {200, 150}, {250, 50}});
    lay_out();

    EXPECT_NEAR(list.size().y, 20 + 100 + 10 + 150 + 10 + 50 + 30, 1e-3);
    EXPECT_NEAR(list.size().x, 1080, 1e-3);  // the stretched width is left alone
    // Above the last child lie the top padding of 20 and 100 + 10 + 150 + 10 = 270 of earlier
    // children and gaps, so its bottom is at 620.
    expect_rect(items[2]->canvas_rect(), {-540, 960 - 20 - 270 - 50, 250, 50});

    items[1]->game_object().set_active(false);
    lay_out();
    // Hiding the middle child takes off its 150 and one gap of 10, from 370 to 210.
    EXPECT_NEAR(list.size().y, 20 + 100 + 10 + 50 + 30, 1e-3);
}

TEST_F(LayoutGroups, PaddingFromASceneFileIsCheckedEdgeByEdge) {
    // Loading needs a context, but padding refers to no objects or components, so both hooks can
    // be empty.
    struct FakeContext : LoadContext {
        void defer_object(const std::string&, std::function<void(GameObject*)>) override {}
        void defer_component(const std::string&, const std::string&,
                             std::function<void(Component*)>) override {}
    } ctx;
    RectOffset p;
    FieldCodec<RectOffset>::load(p, nlohmann::json::parse(R"({"left": 4, "top": 8})"), ctx);
    // The edges left out of the object end at 0 here, p having started as a fresh value.
    EXPECT_EQ(p, (RectOffset{4, 0, 8, 0}));
    // The array form gives all four edges in the order left, right, top, bottom, replacing the
    // values loaded before.
    FieldCodec<RectOffset>::load(p, nlohmann::json::parse("[1, 2, 3, 4]"), ctx);
    EXPECT_EQ(p, (RectOffset{1, 2, 3, 4}));
    // An unknown edge name is an error rather than being skipped, so a misspelt key in a scene
    // cannot pass unnoticed.
    EXPECT_THROW(FieldCodec<RectOffset>::load(p, nlohmann::json::parse(R"({"middle": 4})"), ctx),
                 FieldError);
    // A known edge with a value that is not a number is refused too.
    EXPECT_THROW(FieldCodec<RectOffset>::load(p, nlohmann::json::parse(R"({"left": "x"})"), ctx),
                 FieldError);
    // An array must name every edge; two values are not spread over four.
    EXPECT_THROW(FieldCodec<RectOffset>::load(p, nlohmann::json::parse("[1, 2]"), ctx), FieldError);
}

}  // namespace
}  // namespace ui_test
