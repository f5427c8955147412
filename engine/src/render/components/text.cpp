#include "engine/render/text.hpp"

#include "engine/core/game_object.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("color", &Text::color);
    t.field("alignment", &Text::alignment);
    t.field("sortingOrder", &Text::sortingOrder);
}

void Text::report(nlohmann::json& out) const {
    out["Text"][game_object().path()] = {{"text", text}};
}

}  // namespace engine
