#include "engine/ui/button.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/button_on_screen.hpp"
#include "ui/report_key.hpp"

namespace engine {

void Button::describe(TypeBuilder<Button>& t) {
    t.field("size", &Button::size)
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .operation("Click", &Button::Click);
}

void Button::Click() {
    onClick.invoke();
}

Color Button::current_tint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

Image* Button::target_image() const {
    if (Image* target = targetGraphic.get(); target && !target->destroy_pending()) return target;
    return game_object().get_component<Image>();
}

Rect Button::local_rect() const {
    if (const auto* rt = RectTransform::of(game_object())) return rt->rect();
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

void Button::report(nlohmann::json& out) const {
    nlohmann::json& buttons = out["buttons"];
    nlohmann::json rect = nullptr;
    if (const auto on_screen = button_on_screen(Runtime::current(), *this)) {
        const Rect& r = on_screen->rect;
        rect = {r.x, r.y, r.w, r.h};
    }
    buttons[unique_report_key(buttons, game_object().path())] = {{"interactable", interactable},
                                                                 {"rect", rect}};
}

}  // namespace engine
