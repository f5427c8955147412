#pragma once
// Screen-space drawing on top of the world (canvases, HUDs). The render phase draws the world,
// then runs the overlay pass with a painter for the current frame, then shows the frame.
// Coordinates are screen pixels of the game viewport: origin bottom-left, y up, the size
// Screen::width() x Screen::height(). Angles are counter-clockwise degrees.
#include <functional>
#include <optional>
#include <string_view>

#include "engine/math/vec.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text.hpp"

namespace engine {

class Runtime;

class OverlayPainter {
  public:
    virtual ~OverlayPainter() = default;

    /// The game viewport in pixels (what Screen reports).
    virtual Vec2 screen_size() const = 0;

    /// `sprite` stretched over `rect` (x, y its bottom-left corner), tinted; a null sprite, or
    /// one without pixels (not made by Resources), fills the rectangle with `tint`.
    /// `fill_amount` (clamped to 0..1) keeps only that left part of the width, cropping the
    /// picture rather than squeezing it. The result turns by `angle_deg` about the centre of
    /// the whole `rect`.
    virtual void draw_image(const Sprite* sprite, Rect rect, float angle_deg, Color tint,
                            float fill_amount = 1.0f) = 0;

    /// Text vertically centred on `position`; Left starts there, Center centres on it, Right
    /// ends there. `size_px` is the font size in pixels.
    virtual void draw_text(std::string_view utf8, Vec2 position, float size_px, Color color,
                           TextAlignment alignment) = 0;

    /// Keeps the drawing that follows inside `clip` (screen pixels); nullopt lifts the limit.
    /// The pass ends with no limit. Painters that only record calls may ignore it.
    virtual void set_clip(std::optional<Rect> clip) { (void)clip; }
};

using OverlayPass = std::function<void(OverlayPainter&)>;

/// The pass the render phase runs each drawn frame after the world and before it is shown.
/// Replaces any earlier pass; an empty function removes it. May be set before or after
/// install_display; nothing runs it in a headless run without an off-screen surface.
void set_overlay_pass(Runtime& rt, OverlayPass pass);
/// A pass drawn over the one above and over every pass added before it (full-screen ads over
/// the canvases). Passes added stay for the runtime's life.
void add_overlay_pass(Runtime& rt, OverlayPass pass);

}  // namespace engine
