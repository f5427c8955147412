#pragma once
// The common part of the layout groups: a component that places the RectTransforms of its
// object's active children inside its own rectangle, less its padding. Placed children get
// their anchors at the group's top-left corner (their pivots are kept), so a group owns where
// they are; inactive children and children without a RectTransform are left alone.
//
// Groups lay out again before the canvas is drawn or takes a press, when something they depend
// on changed since their last pass: their settings, their rectangle, which children are active,
// or a child's size the group does not set. LayoutRebuilder forces a pass at once.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class RectTransform;

/// Space kept free inside a rectangle's edges, in canvas units. Scene files give
/// {"left": 10, "right": 10, "top": 20, "bottom": 0} (missing edges: 0) or [left, right, top,
/// bottom].
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

template <>
struct FieldCodec<RectOffset> {
    static constexpr const char* kind = "rect_offset";
    static void load(RectOffset& v, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::ordered_json dump(const RectOffset& v);
};

/// Where a block of children sits inside the group's padded rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> values[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};
/// 0, 0.5 or 1: how far along x (left to right) and y (top to bottom) an anchor lies.
float anchor_fraction_x(TextAnchor a);
float anchor_fraction_y_from_top(TextAnchor a);

/// A base class's field seen as a field of `T`, for the registry of a derived component.
template <typename T, typename F, typename Base>
constexpr F T::*field_of(F Base::*member) {
    return static_cast<F T::*>(member);
}

class LayoutGroup : public Component {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    LayoutRole layout_role() const override { return LayoutRole::layout_group; }
    /// The children a pass places: active, with a RectTransform, in hierarchy order.
    std::vector<RectTransform*> layout_children() const;
    /// Calls `fn` with each of them, making no list.
    template <typename Fn>
    void for_each_layout_child(Fn&& fn) const {
        for (const auto& ch : game_object().children())
            if (RectTransform* rt = layout_child(*ch)) fn(*rt);
    }
    /// The size the group would need to hold its children as they are (padding included), in
    /// its own units; ContentSizeFitter uses it.
    virtual Vec2 preferred_size() const = 0;

    /// Places the children now.
    void rebuild();
    /// Whether a pass would change anything (see the top of this file).
    bool needs_rebuild() const;
    /// The next check lays out again even if nothing seems changed.
    void mark_dirty() { dirty_ = true; }

    void OnEnable() override { mark_dirty(); }

  protected:
    /// Sets the children's anchors, sizes and positions inside `area` (the padded rectangle,
    /// in the group's own units relative to its pivot).
    virtual void place(const std::vector<RectTransform*>& children, Rect area) = 0;
    /// The group's own settings, so a change to them is noticed.
    virtual void add_settings(std::vector<float>& out) const = 0;
    /// Puts `child` with its top-left corner `top_left` (group units relative to the group's
    /// pivot) and size `size`, keeping its pivot.
    static void put(RectTransform& child, Vec2 top_left, Vec2 size);

  private:
    /// Everything a pass depends on: the children placed, their own settings, the group's.
    struct Fingerprint {
        std::vector<const RectTransform*> children;
        std::vector<float> numbers;
        bool operator==(const Fingerprint&) const = default;
    };
    /// `child`'s RectTransform when a pass places it, else null.
    static RectTransform* layout_child(const GameObject& child);
    /// Fills `out` (its room reused) with what a pass depends on now.
    void take_fingerprint(Fingerprint& out) const;
    Fingerprint fingerprint_;
    mutable Fingerprint scratch_;                  // the fingerprint of now, for needs_rebuild
    std::vector<RectTransform*> placed_children_;  // what rebuild hands place(), reused
    bool dirty_ = true;
};

}  // namespace engine
