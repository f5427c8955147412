/*
 * Fits the game's area into an output and converts positions between output pixels, viewport
 * pixels and world units. The two ViewTransform conversions undo each other, as both use the same
 * scale on both axes.
 */
#include "render/game_viewport.hpp"

#include <cmath>

namespace engine::render {

Rect fit_game_viewport(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    int w = width;
    // One side keeps its full size and the other is derived. For 800x1600, 12800 is not above
    // 14400, so w stays 800 and h becomes 1422.
    int h = height;
    // Compare in integers so an exact 9:16 window keeps every pixel.
    if (static_cast<long>(width) * game_aspect_height >
        static_cast<long>(height) * game_aspect_width)
        w = static_cast<int>(std::lround(height * double(game_aspect_width) / game_aspect_height));
    else
        h = static_cast<int>(std::lround(width * double(game_aspect_height) / game_aspect_width));
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    // Integer halving puts an odd spare pixel on the right or at the bottom.
    return {static_cast<float>((width - w) / 2), static_cast<float>((height - h) / 2),
            static_cast<float>(w), static_cast<float>(h)};
}

Vec2 output_to_screen(Rect viewport, Vec2 output_position) {
    return {output_position.x - viewport.x, viewport.y + viewport.h - output_position.y};
}

Vec2 ViewTransform::world_to_screen(Vec2 world) const {
    const float ppu = pixels_per_unit();
    return {(world.x - center.x) * ppu + viewport_size.x / 2,
            (world.y - center.y) * ppu + viewport_size.y / 2};
}

Vec2 ViewTransform::screen_to_world(Vec2 screen) const {
    const float ppu = pixels_per_unit();
    return {(screen.x - viewport_size.x / 2) / ppu + center.x,
            (screen.y - viewport_size.y / 2) / ppu + center.y};
}

}  // namespace engine::render
