#pragma once
// The rectangle of a canvas object, placed relative to its parent's rectangle (for an object
// right under the canvas, the canvas's rectangle: referenceResolution.x wide, as tall as the
// screen's aspect makes it, centred on the canvas origin).
//
// anchorMin and anchorMax are fractions (0..1) of the parent's rectangle. Along each axis where
// they are equal the object has a fixed size, sizeDelta; where they differ it stretches with
// the parent, sizeDelta being what it adds to the span between the anchors (negative: inset).
// The pivot (fractions of the object's own rectangle) is the point placed at anchoredPosition
// from the reference point between the anchors, and the point it scales and turns about.
//
// anchoredPosition and the transform's local position are two views of one place: the canvas
// writes the local position from the anchors before it lays out a frame, and when something
// else moved the transform since (an animation, game code), the move is taken into
// anchoredPosition first. Objects without a RectTransform keep the plain behaviour: their
// transform position, with the size of their Image or Button centred on it.
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class Canvas;

class RectTransform : public Component {
  public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    static void describe(TypeBuilder<RectTransform>& t);
    LayoutRole layout_role() const override { return LayoutRole::rect_transform; }

    /// The rectangle in the object's own units (before its scale), relative to its pivot:
    /// x, y is the bottom-left corner, so a centred pivot gives (-w/2, -h/2, w, h).
    Rect rect() const;
    Vec2 size() const;
    /// The rectangle of the parent (see rect()), or of the canvas for a top-level object.
    /// An ancestor without a RectTransform gives the size of its Image or Button centred on
    /// it (nothing: a zero size).
    Rect parent_rect() const;
    /// Where the pivot lies in the parent's local units (what the local position becomes).
    Vec2 local_pivot_position() const;
    /// The rectangle in canvas units relative to the canvas centre, with the scales of the
    /// object and its parents below the canvas (turns are left out).
    Rect canvas_rect() const;

    /// The corners' offsets from the anchors (Unity's offsetMin/offsetMax): the bottom-left
    /// and top-right corners relative to anchorMin and anchorMax, in the parent's units.
    Vec2 offset_min() const;
    Vec2 offset_max() const;
    void set_offset_min(Vec2 offset);
    void set_offset_max(Vec2 offset);

    /// Makes the size along `axis` `size` units, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rectangle (see rect()) inside a parent whose rectangle is `parent_rect`.
    Rect rect_within(const Rect& parent_rect) const;

    /// Brings the transform's local position and anchoredPosition together (see above). The
    /// canvas calls it every laid-out frame; tests and layout code may call it at once.
    void sync_transform();
    /// The same when the parent's rectangle is known already (the layout pass hands it down).
    void sync_transform(const Rect& parent_rect);

    /// The RectTransform on `object`, or null.
    static RectTransform* of(const GameObject& object);

    void Awake() override;

  private:
    bool synced_ = false;
    Vec3 last_written_{};
};

template <>
struct EnumNames<RectTransform::Axis> {
    static constexpr std::pair<RectTransform::Axis, const char*> values[] = {
        {RectTransform::Axis::Horizontal, "Horizontal"},
        {RectTransform::Axis::Vertical, "Vertical"}};
};

/// The canvas's own rectangle in canvas units (see above), centred on the origin.
Rect canvas_rect_of(const Canvas& canvas);

}  // namespace engine
