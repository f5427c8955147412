#pragma once
// Where every element of the running canvases lands on the screen, in draw order: canvases by
// sortingOrder (then hierarchy order), inside each one depth first, parents before children,
// components in their order on the object. Drawing and pointer routing share this list so a
// press always hits what is seen on top.
#include <optional>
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
    /// The object's origin (its pivot, with a RectTransform) in screen pixels (origin
    /// bottom-left, y up).
    Vec2 center;
    /// Screen pixels per canvas unit along x and y: the canvas scale times the scales of the
    /// object and its parents below the canvas (negative when mirrored).
    Vec2 pixels_per_unit;
    /// Counter-clockwise turn about z of the object and its parents below the canvas.
    float angle_deg = 0;
    /// The element's rectangle in its object's own units relative to the origin: the
    /// RectTransform's, or its size centred on the object (text: a point, without one).
    Rect local_rect;
    /// Screen pixels outside which it is neither drawn nor hit (scroll views' viewports).
    std::optional<Rect> clip;
    /// What its colour is multiplied by (the tint of a button whose graphic it is).
    Color tint{1, 1, 1, 1};

    Component& component() const;
    /// `local` (own units from the origin) in screen pixels, turned.
    Vec2 screen_point(Vec2 local) const;
    /// local_rect in screen pixels, before the turn by angle_deg about `center`.
    Rect screen_rect() const;
    /// Whether that rectangle, turned, covers `screen_point`, inside the clip.
    bool covers(Vec2 screen_point) const;

    /// A rectangle of `size` canvas units centred on the object, in screen pixels, before the
    /// turn by angle_deg about its centre.
    Rect rect_of(Vec2 size) const;
    /// Whether that rectangle, turned, covers `screen_point`.
    bool covers(Vec2 size, Vec2 screen_point) const;
};

/// Every enabled element under an enabled, active canvas of the running scenes. Hidden
/// objects and their children, disabled components, and objects and components being
/// destroyed are left out. A canvas inside another one is laid out on its own, not as part of its
/// parent. Runs update_canvas_layout first.
std::vector<CanvasElement> collect_canvas_elements(Runtime& rt);
/// The same into `elements` (emptied first), whose room is reused from call to call.
void collect_canvas_elements(Runtime& rt, std::vector<CanvasElement>& elements);

/// The layout pass of the shown parts of the running canvases: content size fitters and
/// layout groups that need it, then every RectTransform's transform brought in line, parents
/// before children.
void update_canvas_layout(Runtime& rt);

/// The part of both rectangles (zero size when they do not meet).
Rect intersect(const Rect& a, const Rect& b);

}  // namespace engine
