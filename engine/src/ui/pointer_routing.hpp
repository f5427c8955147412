#pragma once
// Turns the pointer into button clicks: a press goes to the topmost element under it, and a
// click happens when it is released over the same button.
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/math/vec.hpp"
#include "ui/canvas_layout.hpp"

namespace engine {

class Button;
class Input;

struct PointerHit {
    /// The button that takes the press, or null.
    Button* button = nullptr;
    /// Something of a canvas that takes presses is there, even if no button gets it.
    bool over_ui = false;
};

/// The topmost element under `screen_point` decides: an interactable button, or a
/// raycast-target image, which hands the press to the nearest enabled button on its object
/// or above it in the canvas (none, or one not interactable: the press stops there).
PointerHit hit_test(const std::vector<CanvasElement>& elements, Vec2 screen_point);

/// The run's press in progress (a runtime service).
class PointerRouter {
  public:
    /// The pointer phase: a press begins, ends in a click, or is dropped.
    void route(Runtime& rt);
    /// Whether the press held (or released this frame) began over a canvas element.
    bool press_began_over_ui(const Input& input) const;

  private:
    void press(Runtime& rt, Vec2 at);
    void release(Runtime& rt, Vec2 at);

    Ref<Button> pressed_;
    bool began_over_ui_ = false;
};

}  // namespace engine
