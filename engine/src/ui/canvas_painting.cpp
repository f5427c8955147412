#include "ui/canvas_painting.hpp"

#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/render/overlay.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/image.hpp"
#include "ui/canvas_layout.hpp"

namespace engine {
namespace {

void paint_image(const CanvasElement& e, OverlayPainter& painter) {
    const Image& image = *e.image;
    const Sprite* sprite = image.sprite().get();
    const Rect rect = image_rect(e.rect_of(image.size), sprite, image.preserveAspect);
    painter.draw_image(sprite, rect, e.angle_deg, image.color, image.fillAmount);
}

void paint_text(const CanvasElement& e, OverlayPainter& painter) {
    const Text& text = *e.text;
    if (text.text.empty()) return;
    painter.draw_text(text.text, e.center, text.fontSize * std::abs(e.pixels_per_unit.y),
                      text.color, text.alignment);
}

}  // namespace

Rect image_rect(const Rect& rect, const Sprite* sprite, bool preserve_aspect) {
    if (!preserve_aspect || !sprite) return rect;
    const Vec2 px = sprite->pixel_size();
    if (px.x <= 0 || px.y <= 0 || rect.w <= 0 || rect.h <= 0) return rect;
    const float fit = std::min(rect.w / px.x, rect.h / px.y);
    const float w = px.x * fit, h = px.y * fit;
    return {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
}

void paint_canvases(Runtime& rt, OverlayPainter& painter) {
    for (const CanvasElement& e : collect_canvas_elements(rt)) {
        if (e.image)
            paint_image(e, painter);
        else if (e.text)
            paint_text(e, painter);
    }
}

}  // namespace engine
