#include "ui/canvas_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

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

void find_canvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.active_self() || o.destroy_pending()) return;
    if (auto* canvas = o.get_component<Canvas>(); canvas && usable(*canvas)) out.push_back(canvas);
    for (auto& ch : o.children()) find_canvases(*ch, out);
}

void lay_out(const GameObject& o, const Canvas& canvas, const Placement& at,
             std::vector<CanvasElement>& out) {
    for (auto& c : o.components()) {
        if (!usable(*c)) continue;
        CanvasElement e;
        if (auto* image = dynamic_cast<Image*>(c.get()))
            e.image = image;
        else if (auto* text = dynamic_cast<Text*>(c.get()))
            e.text = text;
        else if (auto* button = dynamic_cast<Button*>(c.get()))
            e.button = button;
        else
            continue;
        e.canvas = &canvas;
        e.center = canvas.to_screen(at.offset);
        e.pixels_per_unit = at.scale * canvas.scale();
        e.angle_deg = at.angle_deg;
        out.push_back(e);
    }
    for (auto& ch : o.children()) {
        // A nested canvas is laid out (or hidden) by itself. Objects on their way out take no
        // more presses.
        if (!ch->active_self() || ch->destroy_pending() || ch->get_component<Canvas>()) continue;
        lay_out(*ch, canvas, at.child(ch->transform()), out);
    }
}

}  // namespace

Component& CanvasElement::component() const {
    if (image) return *image;
    if (text) return *text;
    return *button;
}

Rect CanvasElement::rect_of(Vec2 size) const {
    const float w = std::abs(size.x * pixels_per_unit.x), h = std::abs(size.y * pixels_per_unit.y);
    return {center.x - w / 2, center.y - h / 2, w, h};
}

bool CanvasElement::covers(Vec2 size, Vec2 screen_point) const {
    const Vec2 local = turned(screen_point - center, -angle_deg) + center;
    return rect_of(size).contains(local);
}

std::vector<CanvasElement> collect_canvas_elements(Runtime& rt) {
    std::vector<Canvas*> canvases;
    for (Scene* s : rt.running_scenes())
        for (auto& r : s->roots()) find_canvases(*r, canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });

    std::vector<CanvasElement> elements;
    for (const Canvas* canvas : canvases)
        lay_out(canvas->game_object(), *canvas, Placement{}, elements);
    return elements;
}

}  // namespace engine
