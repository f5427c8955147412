#pragma once
// Where every element of the running canvases lands on the screen, in draw order: canvases by
// sortingOrder (then hierarchy order), inside each one depth first, parents before children,
// components in their order on the object. Drawing and pointer routing share this list so a
// press always hits what is seen on top.
#include <vector>

#include "engine/math/vec.hpp"

namespace engine {

class Button;
class Canvas;
class Component;
class Image;
class Runtime;
class Text;

struct CanvasElement {
    /// Exactly one of these is set.
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;

    const Canvas* canvas = nullptr;
    /// The object's centre in screen pixels (origin bottom-left, y up).
    Vec2 center;
    /// Screen pixels per canvas unit along x and y: the canvas scale times the scales of the
    /// object and its parents below the canvas (negative when mirrored).
    Vec2 pixels_per_unit;
    /// Counter-clockwise turn about z of the object and its parents below the canvas.
    float angle_deg = 0;

    Component& component() const;
    /// A rectangle of `size` canvas units centred on the object, in screen pixels, before the
    /// turn by angle_deg about its centre.
    Rect rect_of(Vec2 size) const;
    /// Whether that rectangle, turned, covers `screen_point`.
    bool covers(Vec2 size, Vec2 screen_point) const;
};

/// Every enabled element under an enabled, active canvas of the running scenes. Hidden
/// objects and their children, disabled components, and objects and components being
/// destroyed are left out. A canvas inside another one is laid out on its own, not as part of its
/// parent.
std::vector<CanvasElement> collect_canvas_elements(Runtime& rt);

}  // namespace engine
