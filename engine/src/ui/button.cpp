/*
 * Supplies a button's colour, its graphic and its rectangles to the canvas layout, and runs its
 * click handlers. The layout reads the tint and local rectangle, while the screen rectangle comes
 * back out of that same layout.
 */
#include "engine/ui/button.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/button_on_screen.hpp"

namespace engine {

void Button::describe(TypeBuilder<Button>& t) {
    t.setting("size", &Button::size)
        .setting("interactable", &Button::interactable)
        .setting("onClick", &Button::onClick)
        .setting("targetGraphic", &Button::targetGraphic)
        .setting("normalColor", &Button::normalColor)
        .setting("pressedColor", &Button::pressedColor)
        .setting("disabledColor", &Button::disabledColor)
        .state("rect", &Button::screen_rect)
        .operation("Click", &Button::Click);
}

// Does not look at `interactable`; a caller that must respect it has to check first.
void Button::Click() {
    onClick.invoke();
}

Color Button::current_tint() const {
    // Disabled wins over pressed.
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

Image* Button::target_image() const {
    // A target on its way out is passed over for the Image on the button's own object, which may
    // be null.
    if (Image* target = targetGraphic.get(); target && !target->destroy_pending()) return target;
    return game_object().get_component<Image>();
}

std::optional<Rect> Button::screen_rect() const {
    if (!Runtime::has_current()) return std::nullopt;
    const auto on_screen = button_on_screen(Runtime::current(), *this);
    return on_screen ? std::optional<Rect>(on_screen->rect) : std::nullopt;
}

Rect Button::local_rect() const {
    if (const auto* rt = RectTransform::of(game_object())) return rt->rect();
    // Centred on the origin: a size of 100 by 40 gives {-50, -20, 100, 40}.
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

}  // namespace engine
