#pragma once
// A scrolling view: `content` (a RectTransform, usually a child of the viewport) moves inside
// `viewport` (its own RectTransform when unset), and everything below the viewport is drawn
// and takes presses only inside the viewport's rectangle.
//
// A press that begins on something of the view (its background image, a button of the list)
// and moves more than kDragThreshold pixels becomes a drag: the content follows the pointer
// along the enabled axes, the press no longer clicks, and on release the content glides on
// with `inertia`. A drag that stays within the threshold is still a click.
//
// normalizedPosition is (0, 0) with the content's bottom-left corner on the viewport's and
// (1, 1) with its top-right one; along an axis where the content is no larger than the viewport
// it is 0. With movementType Clamped the content never leaves those limits.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class ScrollRect : public Component {
  public:
    enum class MovementType { Unrestricted, Clamped };

    /// Screen pixels a press must move before it scrolls instead of clicking.
    static constexpr float kDragThreshold = 10.0f;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    /// The part of the glide's speed left after one second.
    float decelerationRate = 0.135f;
    /// Runs whenever the content moved (drag, glide, or a normalized position set).
    UiEvent onValueChanged;

    static void describe(TypeBuilder<ScrollRect>& t);

    Vec2 normalizedPosition() const;
    void set_normalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void set_horizontalNormalizedPosition(float x);
    void set_verticalNormalizedPosition(float y);

    /// Canvas units per second of the glide.
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    /// The viewport's RectTransform (the view's own when `viewport` is unset), or null.
    RectTransform* viewport_rect() const;

    /// Called by the canvas's pointer routing, in screen pixels.
    void begin_drag(Vec2 screen_point);
    void drag_to(Vec2 screen_point);
    void end_drag();

    /// The glide (unscaled time, as menus run while the game is paused) and the clamp.
    void LateUpdate() override;
    void OnDisable() override;

  private:
    /// Moves the content by `delta` canvas units along the enabled axes, clamped when asked.
    void move_content(Vec2 delta);
    /// How far the content lies outside its limits (zero when within).
    Vec2 overshoot() const;
    /// The content and viewport rectangles in canvas units, false when either is missing.
    bool rects(Rect& content_rect, Rect& view_rect) const;
    void notify_if_moved(Vec2 before);

    bool dragging_ = false;
    Vec2 last_pointer_;
    Vec2 velocity_;
};

template <>
struct EnumNames<ScrollRect::MovementType> {
    static constexpr std::pair<ScrollRect::MovementType, const char*> values[] = {
        {ScrollRect::MovementType::Unrestricted, "Unrestricted"},
        {ScrollRect::MovementType::Clamped, "Clamped"}};
};

}  // namespace engine
