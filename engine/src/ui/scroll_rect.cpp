/*
 * Scrolls a content rectangle behind a viewport, by dragging, by a glide after the drag, or by
 * setting a normalized position. A drag runs begin_drag, drag_to and end_drag; drag_to also builds
 * up the velocity that LateUpdate spends once the drag is over. Drags and glides go through
 * move_content, which respects the locked axes and, when clamped, takes back whatever overshoot
 * reports. Measuring is done in canvas units, while the content's anchoredPosition is in its
 * parent's units, so each change is divided by the parents' scale. Listeners are told only after
 * anchoredPosition has really changed.
 */
#include "engine/ui/scroll_rect.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/canvas.hpp"
#include "ui/layout_pass.hpp"

namespace engine {
namespace {

/// A glide slower than this (canvas units per second) has stopped.
constexpr float kRestingSpeed = 1.0f;

/// The product of the scales from `o`'s parent up to the canvas: canvas units per unit of
/// `o`'s local position.
Vec2 parent_scale(const GameObject& o) {
    Vec2 s{1, 1};
    // The object's own scale is left out, because it does not affect its position within the
    // parent.
    for (const GameObject* p = o.parent(); p && !Canvas::on(*p); p = p->parent()) {
        const Vec3 l = p->transform().local_scale();
        s = {s.x * l.x, s.y * l.y};
    }
    return s;
}

float unscaled_dt() {
    // Without a running runtime the step is zero, which callers take as no speed to measure and no
    // glide.
    return Runtime::has_current() ? Runtime::current().time().unscaled_delta_time() : 0.0f;
}

}  // namespace

void ScrollRect::describe(TypeBuilder<ScrollRect>& t) {
    t.setting("content", &ScrollRect::content)
        .setting("viewport", &ScrollRect::viewport)
        .setting("horizontal", &ScrollRect::horizontal)
        .setting("vertical", &ScrollRect::vertical)
        .setting("movementType", &ScrollRect::movementType)
        .setting("inertia", &ScrollRect::inertia)
        .setting("decelerationRate", &ScrollRect::decelerationRate)
        .setting("onValueChanged", &ScrollRect::onValueChanged)
        .state("normalizedPosition", &ScrollRect::normalizedPosition);
}

RectTransform* ScrollRect::viewport_rect() const {
    // A viewport that is unset or about to be destroyed is replaced by the scroll view's own
    // rectangle.
    if (RectTransform* v = viewport.get(); v && !v->destroy_pending()) return v;
    return RectTransform::of(game_object());
}

bool ScrollRect::rects(Rect& content_rect, Rect& view_rect) const {
    const RectTransform* c = content.get();
    const RectTransform* v = viewport_rect();
    // On false the two output rectangles are left as they were, so callers must not read them.
    if (!c || c->destroy_pending() || !v) return false;
    content_rect = c->canvas_rect();
    view_rect = v->canvas_rect();
    return true;
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect c, v;
    if (!rects(c, v)) return {};
    const auto along = [](float content_min, float content_size, float view_min, float view_size) {
        const float room = content_size - view_size;
        // 0 means the minimum edges meet, 1 the maximum ones. Content 300 long from -200 in a view
        // 100 long from -50 has 200 of room and stands at 150 / 200 = 0.75. Content that fits has
        // no room and reads as 0.
        return room > 0 ? (view_min - content_min) / room : 0.0f;
    };
    return {along(c.x, c.w, v.x, v.w), along(c.y, c.h, v.y, v.h)};
}

void ScrollRect::set_normalizedPosition(Vec2 position) {
    Rect c, v;
    if (!rects(c, v)) return;
    const auto shift = [](float wanted, float content_min, float content_size, float view_min,
                          float view_size) {
        const float room = content_size - view_size;
        if (room <= 0) return 0.0f;
        // The inverse of normalizedPosition: with that same content and view, a wanted 0 gives a
        // shift of -50 + 200 = 150, which brings the content's start to -50.
        return (view_min - wanted * room) - content_min;
    };
    // Setting a position is not a drag: both axes are moved, as asked.
    const Vec2 delta{shift(position.x, c.x, c.w, v.x, v.w), shift(position.y, c.y, c.h, v.y, v.h)};
    RectTransform& rt = *content.get();
    const Vec2 before = rt.anchoredPosition;
    const Vec2 s = parent_scale(rt.game_object());
    // A parent scaled to zero on an axis cannot show a move there, so that axis is skipped rather
    // than divided by zero.
    rt.anchoredPosition =
        rt.anchoredPosition + Vec2{s.x != 0 ? delta.x / s.x : 0, s.y != 0 ? delta.y / s.y : 0};
    rt.sync_transform();
    // A glide left running would carry the content away from the position just set.
    velocity_ = {};
    notify_if_moved(before);
}

void ScrollRect::set_horizontalNormalizedPosition(float x) {
    set_normalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::set_verticalNormalizedPosition(float y) {
    set_normalizedPosition({normalizedPosition().x, y});
}

Vec2 ScrollRect::overshoot() const {
    Rect c, v;
    if (!rects(c, v)) return {};
    const RectTransform& rt = *content.get();
    const auto along = [](float content_min, float content_size, float pivot, float view_min,
                          float view_size) {
        // Content smaller than the view is held as if it filled it, grown about its pivot
        // side: a list shorter than its view stays at the top when its pivot is there.
        if (content_size < view_size) {
            // A list 60 tall at the top of a view from -50 to 50 starts at -10; with pivot 1 it is
            // treated as starting at -50 and 100 tall, so nothing is out of place.
            content_min -= (view_size - content_size) * pivot;
            content_size = view_size;
        }
        // The result is signed so that subtracting it from the content's position closes the gap:
        // positive at the minimum edge, negative at the maximum one.
        if (content_min > view_min) return content_min - view_min;
        const float content_max = content_min + content_size, view_max = view_min + view_size;
        if (content_max < view_max) return content_max - view_max;
        return 0.0f;
    };
    return {along(c.x, c.w, rt.pivot.x, v.x, v.w), along(c.y, c.h, rt.pivot.y, v.y, v.h)};
}

void ScrollRect::move_content(Vec2 delta) {
    RectTransform* rt = content.get();
    if (!rt || rt->destroy_pending()) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    const Vec2 s = parent_scale(rt->game_object());
    rt->anchoredPosition =
        rt->anchoredPosition + Vec2{s.x != 0 ? delta.x / s.x : 0, s.y != 0 ? delta.y / s.y : 0};
    if (movementType == MovementType::Clamped) {
        // overshoot measures from anchoredPosition, so it already sees the move just made, before
        // the Transform is synced.
        Vec2 out = overshoot();
        // A fixed axis stays where the scene put it.
        if (!horizontal) out.x = 0;
        if (!vertical) out.y = 0;
        // An axis that hit its edge loses its speed, while the other one can keep gliding.
        if (out.x != 0) velocity_.x = 0;
        if (out.y != 0) velocity_.y = 0;
        rt->anchoredPosition =
            rt->anchoredPosition - Vec2{s.x != 0 ? out.x / s.x : 0, s.y != 0 ? out.y / s.y : 0};
    }
    rt->sync_transform();
}

void ScrollRect::notify_if_moved(Vec2 before) {
    const RectTransform* rt = content.get();
    if (rt && !(rt->anchoredPosition == before)) onValueChanged.invoke();
}

void ScrollRect::begin_drag(Vec2 screen_point) {
    dragging_ = true;
    last_pointer_ = screen_point;
    velocity_ = {};
}

void ScrollRect::drag_to(Vec2 screen_point) {
    if (!dragging_) return;
    const Canvas* canvas = Canvas::of(game_object());
    const float scale = canvas ? canvas->scale() : 1.0f;
    // Pointer moves are in screen pixels: 30 pixels at canvas scale 2 move the content 15 units.
    const Vec2 delta = (screen_point - last_pointer_) / (scale > 0 ? scale : 1.0f);
    last_pointer_ = screen_point;
    RectTransform* rt = content.get();
    if (!rt) return;
    const Vec2 before = rt->anchoredPosition;
    move_content(delta);
    // The glide keeps the speed of the last moves, smoothed over a few frames.
    const float dt = unscaled_dt();
    if (dt > 0) {
        const Vec2 now{horizontal ? delta.x / dt : 0, vertical ? delta.y / dt : 0};
        // At 60 frames per second k is about 0.17, so from rest a move of 10 units in one frame
        // (600 per second) gives a velocity of 100. From a tenth of a second up, the new speed
        // replaces the old one entirely.
        const float k = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (now - velocity_) * k;
    }
    notify_if_moved(before);
}

void ScrollRect::end_drag() {
    dragging_ = false;
    // With inertia the velocity is left for LateUpdate to use.
    if (!inertia) velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* rt = content.get();
    if (!rt || rt->destroy_pending() || dragging_) return;
    const Vec2 before = rt->anchoredPosition;
    const float dt = unscaled_dt();
    if (inertia && velocity_.sqr_length() > 0 && dt > 0) {
        // The rate is the share of speed left after one second, whatever the frame rate: 0.25
        // leaves half after half a second.
        velocity_ = velocity_ * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (velocity_.length() < kRestingSpeed) velocity_ = {};
        move_content(velocity_ * dt);
    } else if (movementType == MovementType::Clamped) {
        // A list that shrank (rebuilt with fewer items) is brought back inside the view.
        run_layout_pass(rt->game_object());
        // An empty move still runs the clamping, and the layout pass before it lets that use the
        // content's new size.
        move_content({});
    }
    notify_if_moved(before);
}

void ScrollRect::OnDisable() {
    // Later drag_to calls do nothing until begin_drag is called again.
    dragging_ = false;
    velocity_ = {};
}

}  // namespace engine
