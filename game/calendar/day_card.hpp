#pragma once
// A simple card view: a title, a picture and a footer text. The calendar does not use it; any
// panel that shows one reward at a time can.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/image.hpp"

namespace game {

class DayCard : public engine::Component {
  public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> footer;

    static void describe(engine::TypeBuilder<DayCard>& t);

    /// Shows `sprite` on the icon and `footerText` in the footer, each only if present; the
    /// title is left alone.
    void Set(const engine::SpriteRef& sprite, const std::string& footerText);
};

}  // namespace game
