#include "ui/canvas_layout.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui/layout_pass.hpp"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

Vec2 times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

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

    Placement child(const Transform& t) const {
        const Vec3 p = t.local_position(), s = t.local_scale();
        return {offset + turned(times(scale, p.xy()), angle_deg), times(scale, s.xy()),
                angle_deg + t.local_rotation().z_degrees()};
    }
};

bool usable(const Component& c) {
    return c.enabled() && !c.destroy_pending();
}

bool shown(const GameObject& o) {
    return o.active_self() && !o.destroy_pending();
}

void find_canvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!shown(o)) return;
    if (auto* canvas = o.get_component<Canvas>(); canvas && usable(*canvas)) out.push_back(canvas);
    for (auto& ch : o.children()) find_canvases(*ch, out);
}

// The list is kept between frames (and sorted in place, in insertion order on ties), so a frame
// allocates nothing for it.
const std::vector<Canvas*>& running_canvases(Runtime& rt) {
    static thread_local std::vector<Canvas*> canvases;
    canvases.clear();
    for (Scene* s : rt.running_scenes())
        for (auto& r : s->roots()) find_canvases(*r, canvases);
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder;
             --j)
            std::swap(canvases[j], canvases[j - 1]);
    return canvases;
}

/// The objects whose children enabled scroll views clip: their viewports.
void find_viewports(const GameObject& o, std::unordered_set<const GameObject*>& out) {
    if (!shown(o)) return;
    for (const ScrollRect* view : o.get_components<ScrollRect>())
        if (usable(*view))
            if (const RectTransform* v = view->viewport_rect()) out.insert(&v->game_object());
    for (auto& ch : o.children()) find_viewports(*ch, out);
}

Rect text_rect(const GameObject& o) {
    if (const auto* rt = RectTransform::of(o)) return rt->rect();
    return {};
}

class Collector {
  public:
    Collector(const Canvas& canvas, std::vector<CanvasElement>& out) : canvas_(canvas), out_(out) {
        find_viewports(canvas.game_object(), viewports_);
    }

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
                if (Image* target = button->target_image())
                    tints_[target] = multiplied(tints_.count(target) ? tints_[target] : Color{},
                                                button->current_tint());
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
        if (viewports_.count(&o)) inner_clip = viewport_clip(o, at, clip);
        for (auto& ch : o.children()) {
            // A nested canvas is laid out (or hidden) by itself. Objects on their way out take
            // no more presses.
            if (!shown(*ch) || ch->get_component<Canvas>()) continue;
            lay_out(*ch, at.child(ch->transform()), inner_clip);
        }
    }

    void apply_tints() {
        for (CanvasElement& e : out_)
            if (e.image)
                if (auto it = tints_.find(e.image); it != tints_.end()) e.tint = it->second;
    }

  private:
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
    std::unordered_set<const GameObject*> viewports_;
    std::unordered_map<const Image*, Color> tints_;
};

}  // namespace

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Component& CanvasElement::component() const {
    if (image) return *image;
    if (text) return *text;
    return *button;
}

Vec2 CanvasElement::screen_point(Vec2 local) const {
    return center + turned(times(local, pixels_per_unit), angle_deg);
}

Rect CanvasElement::screen_rect() const {
    const Vec2 a = center + times({local_rect.x, local_rect.y}, pixels_per_unit);
    const Vec2 b =
        center + times({local_rect.x + local_rect.w, local_rect.y + local_rect.h}, pixels_per_unit);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool CanvasElement::covers(Vec2 point) const {
    if (clip && !clip->contains(point)) return false;
    const Vec2 local = turned(point - center, -angle_deg) + center;
    return screen_rect().contains(local);
}

Rect CanvasElement::rect_of(Vec2 size) const {
    const float w = std::abs(size.x * pixels_per_unit.x), h = std::abs(size.y * pixels_per_unit.y);
    return {center.x - w / 2, center.y - h / 2, w, h};
}

bool CanvasElement::covers(Vec2 size, Vec2 screen_point) const {
    const Vec2 local = turned(screen_point - center, -angle_deg) + center;
    return rect_of(size).contains(local);
}

void update_canvas_layout(Runtime& rt) {
    for (Canvas* canvas : running_canvases(rt)) run_layout_pass(canvas->game_object());
}

std::vector<CanvasElement> collect_canvas_elements(Runtime& rt) {
    update_canvas_layout(rt);
    std::vector<CanvasElement> elements;
    for (const Canvas* canvas : running_canvases(rt)) {
        Collector collector(*canvas, elements);
        collector.lay_out(canvas->game_object(), Placement{}, std::nullopt);
        collector.apply_tints();
    }
    return elements;
}

}  // namespace engine
