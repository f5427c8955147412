#pragma once
// Turns the pointer into button clicks and scroll drags: a press goes to the topmost element
// under it; a click happens when it is released over the same button; a press that moves
// more than ScrollRect::kDragThreshold pixels over a scroll view scrolls it instead.
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/math/vec.hpp"
#include "ui/canvas_layout.hpp"

namespace engine {

class Button;
class GameObject;
class Input;
class ScrollRect;

struct PointerHit {
    /// The button that takes the press, or null.
    Button* button = nullptr;
    /// Something of a canvas that takes presses is there, even if no button gets it.
    bool over_ui = false;
    /// The object of the element that took the press (null when nothing did).
    const GameObject* object = nullptr;
};

/// The topmost element under `screen_point` decides: an interactable button, or a
/// raycast-target image, which hands the press to the nearest enabled button on its object
/// or above it in the canvas (none, or one not interactable: the press stops there).
/// Elements clipped away by a scroll view's viewport are not hit there.
PointerHit hit_test(const std::vector<CanvasElement>& elements, Vec2 screen_point);

/// The enabled scroll view on `object` or the nearest above it inside its canvas, or null.
ScrollRect* scroll_view_above(const GameObject* object);

/// The run's press in progress (a runtime service).
class PointerRouter {
  public:
    /// The pointer phase: a press begins, moves (maybe scrolling), ends in a click, or is dropped.
    void route(Runtime& rt);
    /// Whether the press held (or released this frame) began over a canvas element.
    bool press_began_over_ui(const Input& input) const;

  private:
    void press(Runtime& rt, Vec2 at);
    void move(Vec2 at);
    void release(Runtime& rt, Vec2 at);
    void drop_pressed_button();

    Ref<Button> pressed_;
    Ref<ScrollRect> scroll_;
    Vec2 press_point_;
    bool scrolling_ = false;
    bool began_over_ui_ = false;
};

}  // namespace engine
