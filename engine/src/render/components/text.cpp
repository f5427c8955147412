/*
 * Binds the text component's fields to setting names; the drawing is done by the render pass,
 * which reads those fields.
 */
#include "engine/render/text.hpp"

#include "engine/core/game_object.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void Text::describe(TypeBuilder<Text>& t) {
    t.setting("text", &Text::text);
    t.setting("fontSize", &Text::fontSize);
    t.setting("color", &Text::color);
    t.setting("alignment", &Text::alignment);
    t.setting("sortingOrder", &Text::sortingOrder);
}

}  // namespace engine
