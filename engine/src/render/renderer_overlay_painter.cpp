#include "render/renderer_overlay_painter.hpp"

#include <SDL.h>

#include "render/renderer.hpp"
#include "render/resource_sprite.hpp"
#include "render/text_alignment.hpp"
#include "render/texture_cache.hpp"

#include <algorithm>
#include <cmath>

namespace engine::render {

Vec2 RendererOverlayPainter::screen_size() const {
    return renderer_.viewport_size();
}

void RendererOverlayPainter::draw_image(const Sprite* sprite, Rect rect, float angle_deg,
                                        Color tint, float fill_amount) {
    const float fill = std::clamp(std::isfinite(fill_amount) ? fill_amount : 0.0f, 0.0f, 1.0f);
    if (fill <= 0) return;
    if (auto texture = texture_of(sprite, textures_, {rect.w, rect.h})) {
        renderer_.draw_image_screen(*texture, rect, angle_deg, tint, fill);
        return;
    }
    // Solid: the kept part's centre turns with the whole rectangle about the whole one's centre.
    const float kept_w = rect.w * fill;
    const float a = angle_deg * 3.14159265358979f / 180;
    const float shift = (kept_w - rect.w) / 2;
    const Vec2 kept_center{rect.x + rect.w / 2 + shift * std::cos(a),
                           rect.y + rect.h / 2 + shift * std::sin(a)};
    renderer_.draw_rect_screen(
        {kept_center.x - kept_w / 2, kept_center.y - rect.h / 2, kept_w, rect.h}, angle_deg, tint);
}

void RendererOverlayPainter::draw_text(std::string_view utf8, Vec2 position, float size_px,
                                       Color color, TextAlignment alignment) {
    if (utf8.empty()) return;
    renderer_.draw_text_screen(utf8, position, size_px, color, to_text_align(alignment));
}

RendererOverlayPainter::~RendererOverlayPainter() {
    if (clipped_) set_clip(std::nullopt);
}

void RendererOverlayPainter::set_clip(std::optional<Rect> clip) {
    // SDL clips relative to the viewport, y down; the whole viewport is the unclipped state.
    const Rect vp = renderer_.viewport();
    SDL_Rect r{0, 0, static_cast<int>(std::lround(vp.w)), static_cast<int>(std::lround(vp.h))};
    if (clip) {
        const int x0 = static_cast<int>(std::floor(std::max(clip->x, 0.0f)));
        const int x1 = static_cast<int>(std::ceil(std::min(clip->x + clip->w, vp.w)));
        const int top = static_cast<int>(std::floor(std::max(vp.h - clip->y - clip->h, 0.0f)));
        const int bottom = static_cast<int>(std::ceil(std::min(vp.h - clip->y, vp.h)));
        r = {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    }
    // SDL reads an empty clip rectangle as "no clipping": draw nothing through a 1-pixel one
    // off the viewport instead.
    if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_.sdl_renderer(), &r);
    clipped_ = clip.has_value();
}

}  // namespace engine::render
