#pragma once
// What the vertical and horizontal layout groups share: children one after another along the
// group's axis with `spacing` between them, the block placed by childAlignment. A group that
// controls a size sets it: along its axis, with childForceExpand, every child gets an equal
// share of the padded length (otherwise each keeps its own); across it, the child spans the
// padded width (or height) with childForceExpand and keeps its own otherwise.
#include "engine/ui/layout_group.hpp"

namespace engine {

class LinearLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    /// Last child first.
    bool reverseArrangement = false;

    Vec2 preferred_size() const override;

  protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
    template <typename T>
    static void describe_common(TypeBuilder<T>& t) {
        t.setting("padding", field_of<T>(&T::padding))
            .setting("childAlignment", field_of<T>(&T::childAlignment))
            .setting("spacing", field_of<T>(&T::spacing))
            .setting("childControlWidth", field_of<T>(&T::childControlWidth))
            .setting("childControlHeight", field_of<T>(&T::childControlHeight))
            .setting("childForceExpandWidth", field_of<T>(&T::childForceExpandWidth))
            .setting("childForceExpandHeight", field_of<T>(&T::childForceExpandHeight))
            .setting("reverseArrangement", field_of<T>(&T::reverseArrangement));
    }
    void place(const std::vector<RectTransform*>& children, Rect area) override;
    void add_settings(std::vector<float>& out) const override;

  private:
    bool vertical_;
};

}  // namespace engine
