#pragma once
// A screen overlay: objects under a Canvas are laid out in canvas units, a referenceResolution
// mapped onto the screen by its width (origin at the screen's centre, y up), and drawn after the
// world in sortingOrder, unaffected by the camera. An object's local position is in canvas
// units from its parent, scaled and turned by the parents between it and the canvas (a panel
// scaled to 0.5 shrinks with its contents); the canvas object's own transform is not used.
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class Canvas : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    int sortingOrder = 0;

    static void describe(TypeBuilder<Canvas>& t);

    /// Screen pixels per canvas unit.
    float scale() const;
    /// Canvas units (relative to the canvas centre) to screen pixels (origin bottom-left) and back.
    Vec2 to_screen(Vec2 canvas_point) const;
    Vec2 to_canvas(Vec2 screen_point) const;
    /// The Canvas on the object or its nearest ancestor, or null.
    static Canvas* of(const GameObject& object);
    /// The Canvas on the object itself, or null (found by role: asked of every object a frame).
    static Canvas* on(const GameObject& object);

    // Enabled canvases are listed for the layout and draw passes, so those need not search.
    LayoutRole layout_role() const override { return LayoutRole::canvas; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
