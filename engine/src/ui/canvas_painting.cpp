/*
 * Paints the images and texts of the running canvases in the order the layout lists them.
 * Geometry, clips and tints come from the layout's elements; this code fits sprites, picks text
 * anchors and tells the painter when the clip changes.
 */
#include "ui/canvas_painting.hpp"

#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/render/overlay.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/image.hpp"
#include "ui/canvas_layout.hpp"

namespace engine {
namespace {

Color multiplied(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void paint_image(const CanvasElement& e, OverlayPainter& painter) {
    const Image& image = *e.image;
    const Sprite* sprite = image.sprite().get();
    // Fitted in the unturned rectangle; the painter receives the angle separately.
    const Rect rect = image_rect(e.screen_rect(), sprite, image.preserveAspect);
    painter.draw_image(sprite, rect, e.angle_deg, multiplied(image.color, e.tint),
                       image.fillAmount);
}

/// Where a label is drawn from: the middle of its rectangle's left edge, centre or right edge.
Vec2 text_anchor(const CanvasElement& e, TextAlignment alignment) {
    const Rect& r = e.local_rect;
    const float y = r.y + r.h / 2;
    switch (alignment) {
        case TextAlignment::Left:
            return e.screen_point({r.x, y});
        case TextAlignment::Right:
            return e.screen_point({r.x + r.w, y});
        default:
            return e.screen_point({r.x + r.w / 2, y});
    }
}

void paint_text(const CanvasElement& e, OverlayPainter& painter) {
    const Text& text = *e.text;
    if (text.text.empty()) return;
    // The font follows the vertical scale only, and abs keeps its size positive when mirrored.
    painter.draw_text(text.text, text_anchor(e, text.alignment),
                      text.fontSize * std::abs(e.pixels_per_unit.y), text.color, text.alignment);
}

}  // namespace

Rect image_rect(const Rect& rect, const Sprite* sprite, bool preserve_aspect) {
    if (!preserve_aspect || !sprite) return rect;
    const Vec2 px = sprite->pixel_size();
    // Avoids dividing by an empty sprite size and leaves an empty rectangle as it is.
    if (px.x <= 0 || px.y <= 0 || rect.w <= 0 || rect.h <= 0) return rect;
    // The tighter axis decides: a 200 by 100 sprite in a 100 by 100 rectangle gets 0.5, so it is
    // drawn 100 by 50, 25 above the bottom edge.
    const float fit = std::min(rect.w / px.x, rect.h / px.y);
    const float w = px.x * fit, h = px.y * fit;
    return {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
}

void paint_canvases(Runtime& rt, OverlayPainter& painter) {
    // Mirrors the clip last given to the painter, so set_clip is called only on a change. It
    // starts empty, which assumes the painter arrives without a clip.
    std::optional<Rect> clip;
    // Kept from frame to frame: a drawn frame lists its elements without allocating.
    static thread_local std::vector<CanvasElement> elements;
    collect_canvas_elements(rt, elements);
    for (const CanvasElement& e : elements) {
        // Buttons draw nothing themselves; they show through their graphic's tint.
        if (!e.image && !e.text) continue;
        if (e.clip != clip) {
            clip = e.clip;
            painter.set_clip(clip);
        }
        if (e.image)
            paint_image(e, painter);
        else
            paint_text(e, painter);
    }
    // Leaves no clip behind for whatever is painted next.
    if (clip) painter.set_clip(std::nullopt);
}

}  // namespace engine
