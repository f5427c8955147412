/*
 * Places rectangles inside their parents from anchors, pivot, anchored position and size delta,
 * and measures them in canvas units. Sizes and positions are worked out afresh from the parent's
 * rectangle at each call, going up the parents as far as needed, so no cached layout can go stale.
 * The fields are the source of truth: sync_transform writes the resulting place to the Transform,
 * and takes in moves made there by other code since its last write. canvas_rect instead carries a
 * rectangle up to the canvas, which makes elements under different parents comparable.
 */
#include "engine/ui/rect_transform.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace engine {
namespace {

Vec2 times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

/// The rectangle an object offers its children, relative to its origin, in its own units.
Rect own_rect_of(const GameObject& o) {
    // A canvas's rectangle is the screen's, whatever else is on its object.
    if (const auto* canvas = Canvas::on(o)) return canvas_rect_of(*canvas);
    // The object's own layout rectangle wins over the fixed size of an image or button, and those
    // two are centred on the origin. An object with none of these offers an empty rectangle, so
    // anchors in it add no size.
    if (const auto* rt = RectTransform::of(o)) return rt->rect();
    if (const auto* image = o.get_component<Image>())
        return {-image->size.x / 2, -image->size.y / 2, image->size.x, image->size.y};
    if (const auto* button = o.get_component<Button>())
        return {-button->size.x / 2, -button->size.y / 2, button->size.x, button->size.y};
    return {};
}

}  // namespace

Rect canvas_rect_of(const Canvas& canvas) {
    const float w = canvas.referenceResolution.x > 0 ? canvas.referenceResolution.x
                                                     : static_cast<float>(Screen::width());
    // Width comes from the reference resolution when it is set, height from the screen: 1920
    // pixels at scale 2 give 960 units, from -480 to 480.
    const float h = static_cast<float>(Screen::height()) / canvas.scale();
    return {-w / 2, -h / 2, w, h};
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.setting("anchorMin", &RectTransform::anchorMin)
        .setting("anchorMax", &RectTransform::anchorMax)
        .setting("pivot", &RectTransform::pivot)
        .setting("anchoredPosition", &RectTransform::anchoredPosition)
        .setting("sizeDelta", &RectTransform::sizeDelta)
        .state("rect", &RectTransform::canvas_rect);
}

RectTransform* RectTransform::of(const GameObject& object) {
    // By role, not dynamic_cast: the layout and draw passes ask this of every object each frame.
    for (const auto& c : object.components())
        if (c->layout_role() == LayoutRole::rect_transform)
            return static_cast<RectTransform*>(c.get());
    return nullptr;
}

Rect RectTransform::parent_rect() const {
    const GameObject* parent = game_object().parent();
    // Without a parent the rectangle is empty, so size() is just sizeDelta.
    if (!parent) return {};
    return own_rect_of(*parent);
}

Vec2 RectTransform::size() const {
    const Rect p = parent_rect();
    return times(anchorMax - anchorMin, {p.w, p.h}) + sizeDelta;
}

Rect RectTransform::rect() const {
    return rect_within(parent_rect());
}

Rect RectTransform::rect_within(const Rect& p) const {
    // The anchors take a share of the parent and sizeDelta is added: a 400 wide parent, anchors 0
    // to 1 and sizeDelta -20 give 380. With pivot 0.5 the rectangle then starts at -190, since it
    // is relative to the pivot.
    const Vec2 s = times(anchorMax - anchorMin, {p.w, p.h}) + sizeDelta;
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

namespace {

Vec2 pivot_position_within(const RectTransform& rt, const Rect& p) {
    // The pivot picks a point between the two anchors. In a parent from -200 to 200 with anchors 0
    // to 1 and pivot 0.5 that is -200 + 0.5 * 400 = 0, to which anchoredPosition is added.
    const Vec2 reference = rt.anchorMin + times(rt.anchorMax - rt.anchorMin, rt.pivot);
    return Vec2{p.x, p.y} + times(reference, {p.w, p.h}) + rt.anchoredPosition;
}

}  // namespace

Vec2 RectTransform::local_pivot_position() const {
    return pivot_position_within(*this, parent_rect());
}

Rect RectTransform::canvas_rect() const {
    // Walk up to the canvas, scaling and shifting the rectangle into each parent's frame.
    Rect r = rect();
    Vec2 at = local_pivot_position();
    Vec2 scale{transform().local_scale().x, transform().local_scale().y};
    Vec2 lo = at + times(Vec2{r.x, r.y}, scale), hi = at + times(Vec2{r.x + r.w, r.y + r.h}, scale);
    for (const GameObject* o = game_object().parent(); o && !Canvas::on(*o); o = o->parent()) {
        const Vec3 s3 = o->transform().local_scale();
        const Vec2 s{s3.x, s3.y};
        // A parent with a RectTransform is placed from its fields, so the result holds even before
        // that parent's Transform has been synced.
        const Vec2 origin = RectTransform::of(*o) ? RectTransform::of(*o)->local_pivot_position()
                                                  : o->transform().local_position().xy();
        lo = origin + times(lo, s);
        hi = origin + times(hi, s);
    }
    // A negative scale swaps the corners, so the smaller one is taken as the origin and the size
    // is kept positive.
    const float x0 = std::min(lo.x, hi.x), y0 = std::min(lo.y, hi.y);
    return {x0, y0, std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
}

Vec2 RectTransform::offset_min() const {
    // The distance from the anchorMin point to the rectangle's minimum corner; the parent's size
    // cancels out.
    return anchoredPosition - times(sizeDelta, pivot);
}

Vec2 RectTransform::offset_max() const {
    return anchoredPosition + times(sizeDelta, Vec2{1, 1} - pivot);
}

void RectTransform::set_offset_min(Vec2 offset) {
    // Moves the minimum corner and leaves the maximum one in place. With pivot 0.5, sizeDelta 100
    // and position 0, going from -50 to -30 gives sizeDelta 80 and position 10: the far edge is
    // still at 50.
    const Vec2 change = offset - offset_min();
    sizeDelta = sizeDelta - change;
    anchoredPosition = anchoredPosition + times(change, Vec2{1, 1} - pivot);
}

void RectTransform::set_offset_max(Vec2 offset) {
    const Vec2 change = offset - offset_max();
    sizeDelta = sizeDelta + change;
    anchoredPosition = anchoredPosition + times(change, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float new_size) {
    // The inverse of size() on one axis: 300 wanted in a 400 wide parent with anchors 0 to 1 sets
    // sizeDelta to -100.
    const Rect p = parent_rect();
    if (axis == Axis::Horizontal)
        sizeDelta.x = new_size - (anchorMax.x - anchorMin.x) * p.w;
    else
        sizeDelta.y = new_size - (anchorMax.y - anchorMin.y) * p.h;
}

void RectTransform::sync_transform() {
    sync_transform(parent_rect());
}

void RectTransform::sync_transform(const Rect& parent_rect) {
    Transform& t = transform();
    const Vec3 now = t.local_position();
    // Something else moved the object since the last write: that move is the new place.
    if (synced_ && (now.x != last_written_.x || now.y != last_written_.y))
        anchoredPosition =
            anchoredPosition + Vec2{now.x - last_written_.x, now.y - last_written_.y};
    // Worked out after an outside move has been added to anchoredPosition, or that move would be
    // undone here. Depth is not part of the layout and keeps its value.
    const Vec2 at = pivot_position_within(*this, parent_rect);
    const Vec3 wanted{at.x, at.y, now.z};
    if (!(wanted == now)) t.set_local_position(wanted);
    last_written_ = wanted;
    synced_ = true;
}

void RectTransform::Awake() {
    sync_transform();
}

}  // namespace engine
