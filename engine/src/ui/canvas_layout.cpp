/*
 * Turns the object trees under the running canvases into one flat list of elements with screen
 * positions, clips and tints. A layout pass first brings the transforms up to date; then a
 * Collector per canvas walks its tree, passing placement and clip down from parent to child.
 * Viewports are gathered before the walk, and button tints are applied after it, since a button's
 * graphic may come earlier or later in the list. The elements hold raw pointers to components, so
 * the list must not outlive them.
 */
#include "ui/canvas_layout.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui/canvas_registry.hpp"
#include "ui/layout_pass.hpp"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

Vec2 times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Counter-clockwise: (1, 0) turned by 90 degrees becomes (0, 1).
Vec2 turned(Vec2 v, float degrees) {
    const float c = std::cos(degrees * kRadiansPerDegree),
                s = std::sin(degrees * kRadiansPerDegree);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Color multiplied(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// Where an object sits inside its canvas: canvas units from the canvas centre, the product
/// of the scales down the chain, and the sum of the turns.
struct Placement {
    Vec2 offset;
    Vec2 scale{1, 1};
    float angle_deg = 0;

    // The child's position is scaled and then turned by its parents' placement. Under a scale of 2
    // and a turn of 90 degrees, a child at (10, 0) lands at offset + (0, 20).
    Placement child(const Transform& t) const {
        const Vec3 p = t.local_position(), s = t.local_scale();
        return {offset + turned(times(scale, p.xy()), angle_deg), times(scale, s.xy()),
                angle_deg + t.local_rotation().z_degrees()};
    }
};

bool usable(const Component& c) {
    return c.enabled() && !c.destroy_pending();
}

// Looks at the object's own flag only; the walks stop at a hidden parent, which hides everything
// below it.
bool shown(const GameObject& o) {
    return o.active_self() && !o.destroy_pending();
}

/// Held by the caller for its loop: what the loop calls may change the order meanwhile.
CanvasRegistry::List running_canvases(Runtime& rt) {
    return CanvasRegistry::of(rt).in_draw_order(rt);
}

/// The objects whose children enabled scroll views clip: their viewports.
void find_viewports(const GameObject& o, std::vector<const GameObject*>& out) {
    if (!shown(o)) return;
    // A disabled scroll view stops clipping, as its viewport is not recorded.
    for (const auto& c : o.components())
        if (const auto* view = dynamic_cast<const ScrollRect*>(c.get()); view && usable(*view))
            if (const RectTransform* v = view->viewport_rect()) out.push_back(&v->game_object());
    for (auto& ch : o.children()) find_viewports(*ch, out);
}

/// What a Collector works with, kept from frame to frame so collecting allocates nothing.
struct CollectorScratch {
    std::vector<const GameObject*> viewports;
    std::vector<std::pair<const Image*, Color>> tints;  // few: one per button with a graphic
};

Rect text_rect(const GameObject& o) {
    if (const auto* rt = RectTransform::of(o)) return rt->rect();
    return {};
}

// Serves one canvas: construct it, call lay_out on the root, then apply_tints. It borrows the
// scratch lists and empties them on construction, so two collectors must not share one scratch at
// the same time.
class Collector {
  public:
    Collector(const Canvas& canvas, std::vector<CanvasElement>& out, CollectorScratch& scratch)
        : canvas_(canvas), out_(out), viewports_(scratch.viewports), tints_(scratch.tints) {
        viewports_.clear();
        tints_.clear();
        // The list may already hold earlier canvases' elements; apply_tints starts here.
        first_ = out.size();
        find_viewports(canvas.game_object(), viewports_);
    }

    // Adds the object's own elements before its children's, which gives the draw order. `at`
    // already includes this object's transform.
    void lay_out(const GameObject& o, const Placement& at, const std::optional<Rect>& clip) {
        for (auto& c : o.components()) {
            if (!usable(*c)) continue;
            CanvasElement e;
            if (auto* image = dynamic_cast<Image*>(c.get())) {
                e.image = image;
                e.local_rect = image->local_rect();
            } else if (auto* text = dynamic_cast<Text*>(c.get())) {
                e.text = text;
                e.local_rect = text_rect(o);
            } else if (auto* button = dynamic_cast<Button*>(c.get())) {
                e.button = button;
                e.local_rect = button->local_rect();
                // Only noted here, as the target may not have been reached yet.
                if (Image* target = button->target_image()) tint(target, button->current_tint());
            } else {
                continue;
            }
            e.canvas = &canvas_;
            e.center = canvas_.to_screen(at.offset);
            e.pixels_per_unit = times(at.scale, {canvas_.scale(), canvas_.scale()});
            e.angle_deg = at.angle_deg;
            e.clip = clip;
            out_.push_back(e);
        }
        std::optional<Rect> inner_clip = clip;
        // The viewport's own elements were added above with the outer clip; only its children get
        // the narrower one.
        if (std::find(viewports_.begin(), viewports_.end(), &o) != viewports_.end())
            inner_clip = viewport_clip(o, at, clip);
        for (auto& ch : o.children()) {
            // A nested canvas is laid out (or hidden) by itself. Objects on their way out take
            // no more presses.
            if (!shown(*ch) || Canvas::on(*ch)) continue;
            lay_out(*ch, at.child(ch->transform()), inner_clip);
        }
    }

    // A tint whose image is not among this canvas's elements has no effect.
    void apply_tints() {
        for (std::size_t i = first_; i < out_.size(); ++i) {
            CanvasElement& e = out_[i];
            if (!e.image) continue;
            for (const auto& [image, color] : tints_)
                if (image == e.image) e.tint = color;
        }
    }

  private:
    // Buttons sharing a graphic multiply their tints: two factors of 0.5 leave 0.25.
    void tint(const Image* target, Color by) {
        for (auto& [image, color] : tints_)
            if (image == target) {
                color = multiplied(color, by);
                return;
            }
        tints_.emplace_back(target, multiplied(Color{}, by));
    }

    // The result is an axis-aligned rectangle that ignores turns. Inside another viewport it is
    // cut to the outer clip, so nested views cannot show what the outer one hides.
    Rect viewport_clip(const GameObject& o, const Placement& at, const std::optional<Rect>& clip) {
        CanvasElement view;
        view.center = canvas_.to_screen(at.offset);
        view.pixels_per_unit = times(at.scale, {canvas_.scale(), canvas_.scale()});
        if (const auto* rt = RectTransform::of(o)) view.local_rect = rt->rect();
        const Rect r = view.screen_rect();
        return clip ? intersect(*clip, r) : r;
    }

    const Canvas& canvas_;
    std::vector<CanvasElement>& out_;
    std::size_t first_ = 0;  // this canvas's first element in out_
    std::vector<const GameObject*>& viewports_;
    std::vector<std::pair<const Image*, Color>>& tints_;
};

}  // namespace

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Clamping keeps sizes from going negative: spans 0 to 10 and 20 to 25 give x 20 and width 0,
    // not -10.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Component& CanvasElement::component() const {
    if (image) return *image;
    if (text) return *text;
    // Relies on one of the three pointers being set; with none, this would dereference null.
    return *button;
}

// Scales before turning; the other order would skew points when the two scales differ.
Vec2 CanvasElement::screen_point(Vec2 local) const {
    return center + turned(times(local, pixels_per_unit), angle_deg);
}

// Mirroring swaps the corners, hence min and abs. With centre x 100, -2 pixels per unit and a
// local span of 0 to 10, the corners are 100 and 80, giving x 80 and width 20.
Rect CanvasElement::screen_rect() const {
    const Vec2 a = center + times({local_rect.x, local_rect.y}, pixels_per_unit);
    const Vec2 b =
        center + times({local_rect.x + local_rect.w, local_rect.y + local_rect.h}, pixels_per_unit);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool CanvasElement::covers(Vec2 point) const {
    if (clip && !clip->contains(point)) return false;
    // Turns the point back about the centre instead of turning the rectangle, so a plain contains
    // test is enough. The clip above is tested with the unturned point, since it lies in screen
    // axes.
    const Vec2 local = turned(point - center, -angle_deg) + center;
    return screen_rect().contains(local);
}

Rect CanvasElement::rect_of(Vec2 size) const {
    const float w = std::abs(size.x * pixels_per_unit.x), h = std::abs(size.y * pixels_per_unit.y);
    return {center.x - w / 2, center.y - h / 2, w, h};
}

// Unlike the other overload, this one ignores `clip`.
bool CanvasElement::covers(Vec2 size, Vec2 screen_point) const {
    const Vec2 local = turned(screen_point - center, -angle_deg) + center;
    return rect_of(size).contains(local);
}

void update_canvas_layout(Runtime& rt) {
    const CanvasRegistry::List canvases = running_canvases(rt);
    for (Canvas* canvas : *canvases) run_layout_pass(canvas->game_object());
}

void collect_canvas_elements(Runtime& rt, std::vector<CanvasElement>& elements) {
    // Must come first: the walk reads the transforms and rectangles this pass updates.
    update_canvas_layout(rt);
    elements.clear();
    static thread_local CollectorScratch scratch;
    const CanvasRegistry::List canvases = running_canvases(rt);
    for (const Canvas* canvas : *canvases) {
        Collector collector(*canvas, elements, scratch);
        // Starts from an identity placement, so the canvas object's own position, scale and turn
        // do not count.
        collector.lay_out(canvas->game_object(), Placement{}, std::nullopt);
        collector.apply_tints();
    }
}

std::vector<CanvasElement> collect_canvas_elements(Runtime& rt) {
    std::vector<CanvasElement> elements;
    collect_canvas_elements(rt, elements);
    return elements;
}

}  // namespace engine
