#pragma once
// Draws the running canvases with the overlay painter, in the shared draw order.
namespace engine {

class OverlayPainter;
class Runtime;
class Sprite;
struct Rect;

void paint_canvases(Runtime& rt, OverlayPainter& painter);

/// The part of `rect` an image covers: all of it, or with preserveAspect the largest centred
/// rectangle of the sprite's aspect that fits.
Rect image_rect(const Rect& rect, const Sprite* sprite, bool preserve_aspect);

}  // namespace engine
