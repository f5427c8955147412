#pragma once
// A pressable rectangle of a canvas: its RectTransform's rectangle when the object has one,
// otherwise `size` canvas units centred on its object. A click is a press that begins and ends
// inside it, on the topmost interactable button there, without becoming a scroll; onClick then
// runs its wired calls and its listeners in order. A raycast-target image on the button's
// object or below it passes its presses to the button; one elsewhere above it in draw order
// stops them. A button that is not interactable takes no presses itself, but its own images
// still stop them.
//
// The button tints its target graphic (`targetGraphic`, or the first Image on its object):
// normalColor at rest, pressedColor while a press on it is held, disabledColor when it is not
// interactable. The tint multiplies the image's own colour.
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Image;

class Button : public Component {
  public:
    Vec2 size{200, 100};
    bool interactable = true;
    UiEvent onClick;
    Ref<Image> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void describe(TypeBuilder<Button>& t);

    /// Runs the handlers as a click would (tests, keyboard).
    void Click();
    /// Whether a press that began on it is held now.
    bool pressed() const { return pressed_; }
    void set_pressed(bool pressed) { pressed_ = pressed; }
    /// The colour its target graphic is multiplied by now.
    Color current_tint() const;
    /// targetGraphic, or the first Image on the button's object; null when there is none.
    Image* target_image() const;
    /// The rectangle presses land in: the RectTransform's, or `size` centred on the object.
    Rect local_rect() const;
    /// Where it is drawn now, in window pixels with the origin bottom-left (before any turn);
    /// nothing when it is not drawn (hidden, disabled, off every shown canvas).
    std::optional<Rect> screen_rect() const;

    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

}  // namespace engine
