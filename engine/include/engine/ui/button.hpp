#pragma once
// A pressable rectangle of a canvas (`size` in canvas units, centred on its object). A click is
// a press that begins and ends inside it, on the topmost interactable button there; its onClick
// handlers then run in order. A raycast-target image on the button's object or below it
// passes its presses to the button; one elsewhere above it in draw order stops them. A button
// that is not interactable takes no presses itself, but its own images still stop them.
#include "engine/core/component.hpp"
#include "engine/core/handlers.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class Button : public Component {
  public:
    Vec2 size{200, 100};
    bool interactable = true;
    Handlers onClick;

    static void describe(TypeBuilder<Button>& t);

    /// Runs the handlers as a click would (tests, keyboard).
    void Click();
    void report(nlohmann::json& out) const override;
};

}  // namespace engine
