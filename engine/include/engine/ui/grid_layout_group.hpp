#pragma once
// Puts its active children in cells of cellSize, `spacing` apart, filling rows (or columns, with
// startAxis Vertical) from startCorner. The number of columns is constraintCount with
// FixedColumnCount; with FixedRowCount the rows are fixed and the columns follow; Flexible fits
// as many columns as the padded width holds (at least one). The block of cells is placed by
// childAlignment. Every child is sized to cellSize.
#include "engine/ui/layout_group.hpp"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    /// Columns or rows for the fixed constraints; values below 1 count as 1.
    int constraintCount = 2;

    static void describe(TypeBuilder<GridLayoutGroup>& t);

    /// Columns and rows the children fill now.
    int column_count() const;
    int row_count() const;
    Vec2 preferred_size() const override;

  protected:
    void place(const std::vector<RectTransform*>& children, Rect area) override;
    void add_settings(std::vector<float>& out) const override;

  private:
    /// Columns and rows for `count` children in a padded width of `width`.
    std::pair<int, int> grid_shape(int count, float width) const;
    /// How many children a pass places.
    int placed_count() const;
};

template <>
struct EnumNames<GridLayoutGroup::Corner> {
    static constexpr std::pair<GridLayoutGroup::Corner, const char*> values[] = {
        {GridLayoutGroup::Corner::UpperLeft, "UpperLeft"},
        {GridLayoutGroup::Corner::UpperRight, "UpperRight"},
        {GridLayoutGroup::Corner::LowerLeft, "LowerLeft"},
        {GridLayoutGroup::Corner::LowerRight, "LowerRight"}};
};
template <>
struct EnumNames<GridLayoutGroup::Axis> {
    static constexpr std::pair<GridLayoutGroup::Axis, const char*> values[] = {
        {GridLayoutGroup::Axis::Horizontal, "Horizontal"},
        {GridLayoutGroup::Axis::Vertical, "Vertical"}};
};
template <>
struct EnumNames<GridLayoutGroup::Constraint> {
    static constexpr std::pair<GridLayoutGroup::Constraint, const char*> values[] = {
        {GridLayoutGroup::Constraint::Flexible, "Flexible"},
        {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
        {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"}};
};

}  // namespace engine
