#include "engine/ui/button.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "ui/report_key.hpp"

namespace engine {

void Button::describe(TypeBuilder<Button>& t) {
    t.field("size", &Button::size)
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .operation("Click", &Button::Click);
}

void Button::Click() {
    onClick.invoke();
}

void Button::report(nlohmann::json& out) const {
    nlohmann::json& buttons = out["buttons"];
    buttons[unique_report_key(buttons, game_object().path())] = {{"interactable", interactable}};
}

}  // namespace engine
