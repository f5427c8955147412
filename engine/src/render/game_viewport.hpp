#pragma once
// Where the game's fixed 9:16 area sits inside a window, and how positions map into it.
// "Screen" positions are pixels of that area with the origin bottom-left and y up.
#include "engine/math/vec.hpp"

namespace engine::render {

inline constexpr int game_aspect_width = 9;
inline constexpr int game_aspect_height = 16;

/// The largest 9:16 rectangle centred in an output of `width` x `height` pixels, in output
/// pixels (origin top-left, y down, as SDL counts). Empty for an empty output.
Rect fit_game_viewport(int width, int height);

/// A continuous output-pixel position (y down) to screen coordinates of `viewport`.
Vec2 output_to_screen(Rect viewport, Vec2 output_position);

/// Orthographic view of the world: `center` is in the middle of the viewport and
/// `ortho_size` world units span half of its height.
struct ViewTransform {
    Vec2 center{0, 0};
    float ortho_size = 1;
    Vec2 viewport_size{1, 1};

    float pixels_per_unit() const { return viewport_size.y / (2 * ortho_size); }
    Vec2 world_to_screen(Vec2 world) const;
    Vec2 screen_to_world(Vec2 screen) const;
};

}  // namespace engine::render
