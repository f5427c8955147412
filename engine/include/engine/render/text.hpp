#pragma once
// A label in DejaVu Sans. In the world its fontSize is in world units (times its object's world
// y scale); under a Canvas it is in canvas units, and the canvas draws it. Vertically centred
// on its object.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

enum class TextAlignment { Left, Center, Right };
template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, const char*> values[] = {
        {TextAlignment::Left, "Left"},
        {TextAlignment::Center, "Center"},
        {TextAlignment::Right, "Right"}};
};

class Text : public Component {
  public:
    std::string text;
    float fontSize = 0.5f;
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Center;
    int sortingOrder = 0;

    static void describe(TypeBuilder<Text>& t);
};

}  // namespace engine
