#pragma once
// Where a button is drawn on the screen now: what the state dump shows as its "rect" and where
// a scripted press lands.
#include <optional>

#include "engine/math/vec.hpp"

namespace engine {

class Button;
class Runtime;

struct ButtonOnScreen {
    /// The rectangle in window pixels, origin bottom-left, before any turn of the button.
    Rect rect;
    /// The centre of that rectangle, turned with the button: where a press on it lands.
    Vec2 centre;
};

/// Null when the button is not drawn: hidden, disabled, being destroyed or off every shown
/// canvas.
std::optional<ButtonOnScreen> button_on_screen(Runtime& rt, const Button& button);

}  // namespace engine
