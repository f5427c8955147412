/*
 * Places children in equal cells, row by row or column by column. The shape of the grid comes from
 * grid_shape, which both the size queries and the placing use, so that a fitter asking for the
 * preferred size gets the same columns and rows as the placing for an equal width and child count.
 * Every child gets cellSize, whatever its own size was.
 */
#include "engine/ui/grid_layout_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

int cells_fitting(float room, float cell, float gap) {
    if (cell + gap <= 0) return 1;
    // A hair of slack so a width made for exactly n cells holds n despite rounding.
    return std::max(1, static_cast<int>(std::floor((room + gap + 1e-3f) / (cell + gap))));
}

int ceil_div(int a, int b) {
    // Rounds up for a count of zero or more and a positive divisor: 7 children in 3 columns give 9
    // / 3 = 3 rows.
    return (a + b - 1) / b;
}

}  // namespace

void GridLayoutGroup::describe(TypeBuilder<GridLayoutGroup>& t) {
    t.setting("padding", field_of<GridLayoutGroup>(&GridLayoutGroup::padding))
        .setting("childAlignment", field_of<GridLayoutGroup>(&GridLayoutGroup::childAlignment))
        .setting("cellSize", &GridLayoutGroup::cellSize)
        .setting("spacing", &GridLayoutGroup::spacing)
        .setting("startCorner", &GridLayoutGroup::startCorner)
        .setting("startAxis", &GridLayoutGroup::startAxis)
        .setting("constraint", &GridLayoutGroup::constraint)
        .setting("constraintCount", &GridLayoutGroup::constraintCount);
}

void GridLayoutGroup::add_settings(std::vector<float>& out) const {
    // These values go into the group's fingerprint. A new setting that affects placing must be
    // added here too, or changing it will not cause a new layout.
    out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y, float(startCorner),
                           float(startAxis), float(constraint), float(constraintCount)});
}

std::pair<int, int> GridLayoutGroup::grid_shape(int count, float width) const {
    if (count <= 0) return {0, 0};
    // A count below 1 is taken as 1, since it is used as a divisor.
    const int fixed = std::max(1, constraintCount);
    int columns = 0, rows = 0;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = fixed;
            rows = ceil_div(count, columns);
            break;
        case Constraint::FixedRowCount:
            rows = fixed;
            columns = ceil_div(count, rows);
            break;
        case Constraint::Flexible: {
            // The axis that fills first is limited by the room, and the other grows with the
            // number of children.
            if (startAxis == Axis::Horizontal) {
                columns = cells_fitting(width, cellSize.x, spacing.x);
                rows = ceil_div(count, columns);
            } else {
                const RectTransform* own = RectTransform::of(game_object());
                // Only the width is passed in, so the height is read from the group's own
                // rectangle, less its padding.
                const float height = own ? own->size().y - padding.vertical() : 0;
                rows = cells_fitting(height, cellSize.y, spacing.y);
                columns = ceil_div(count, rows);
            }
            break;
        }
    }
    // A row (or column) never has more cells than there are children.
    return {std::min(columns, count), std::min(rows, count)};
}

int GridLayoutGroup::placed_count() const {
    int count = 0;
    for_each_layout_child([&count](const RectTransform&) { ++count; });
    return count;
}

int GridLayoutGroup::column_count() const {
    const RectTransform* own = RectTransform::of(game_object());
    const float width = own ? own->size().x - padding.horizontal() : 0;
    return grid_shape(placed_count(), width).first;
}

int GridLayoutGroup::row_count() const {
    const RectTransform* own = RectTransform::of(game_object());
    const float width = own ? own->size().x - padding.horizontal() : 0;
    return grid_shape(placed_count(), width).second;
}

Vec2 GridLayoutGroup::preferred_size() const {
    const int columns = std::max(column_count(), 0), rows = std::max(row_count(), 0);
    const auto span = [](int cells, float cell, float gap) {
        // Zero cells must give 0, as the formula would otherwise yield minus one gap.
        return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap
                         : 0.0f;
    };
    return {span(columns, cellSize.x, spacing.x) + padding.horizontal(),
            span(rows, cellSize.y, spacing.y) + padding.vertical()};
}

void GridLayoutGroup::place(const std::vector<RectTransform*>& children, Rect area) {
    const int count = static_cast<int>(children.size());
    const auto [columns, rows] = grid_shape(count, area.w);
    if (count == 0) return;

    const float block_w =
        static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
    const float block_h =
        static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    // The alignment shares out the spare room. If the block is larger than the area the spare is
    // negative, and a centred block sticks out equally on both sides.
    const float left = area.x + (area.w - block_w) * anchor_fraction_x(childAlignment);
    const float top =
        area.y + area.h - (area.h - block_h) * anchor_fraction_y_from_top(childAlignment);
    const bool from_right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool from_bottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < count; ++i) {
        // With 5 children in 3 columns filled along rows, child 4 lands in column 1 of row 1.
        int column = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
        // Mirroring the index moves the start to the other side, and an unfilled last row with it:
        // in 3 columns, child 3 goes from column 0 to column 2.
        if (from_right) column = columns - 1 - column;
        if (from_bottom) row = rows - 1 - row;
        // y grows upwards, so later rows are subtracted from the top.
        const Vec2 top_left{left + static_cast<float>(column) * (cellSize.x + spacing.x),
                            top - static_cast<float>(row) * (cellSize.y + spacing.y)};
        put(*children[static_cast<std::size_t>(i)], top_left, cellSize);
    }
}

}  // namespace engine
