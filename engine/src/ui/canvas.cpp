/*
 * Converts between canvas units, measured from the window's centre, and screen pixels, and keeps
 * the canvas in the registry while it is enabled. The layout takes its canvases from there.
 */
#include "engine/ui/canvas.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/screen.hpp"
#include "ui/canvas_registry.hpp"

namespace engine {

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.setting("referenceResolution", &Canvas::referenceResolution)
        .setting("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scale() const {
    // A zero or negative width in a scene file would flip or collapse the whole overlay.
    if (referenceResolution.x <= 0) return 1.0f;
    // Only the width counts: a 1920 pixel window with a reference width of 960 gives 2 pixels per
    // unit, whatever the height.
    return static_cast<float>(Screen::width()) / referenceResolution.x;
}

Vec2 Canvas::to_screen(Vec2 canvas_point) const {
    const Vec2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
    return centre + canvas_point * scale();
}

Vec2 Canvas::to_canvas(Vec2 screen_point) const {
    const Vec2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
    return (screen_point - centre) / scale();
}

void Canvas::OnEnable() {
    // Without a current registry the canvas simply goes unlisted.
    if (auto* registry = CanvasRegistry::current()) registry->add(*this);
}

void Canvas::OnDisable() {
    if (auto* registry = CanvasRegistry::current()) registry->remove(*this);
}

void Canvas::OnDestroy() {
    if (auto* registry = CanvasRegistry::current()) registry->remove(*this);
}

Canvas* Canvas::on(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->layout_role() == LayoutRole::canvas) return static_cast<Canvas*>(c.get());
    return nullptr;
}

// The search starts at the object itself, so the nearest canvas wins when they are nested.
Canvas* Canvas::of(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* canvas = on(*o)) return canvas;
    return nullptr;
}

}  // namespace engine
