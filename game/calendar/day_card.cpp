/*
 * Fills a reward card's picture and footer, skipping whichever is unset, and uses show_sprite so
 * the image's path and sprite change together.
 */
#include "calendar/day_card.hpp"

#include "calendar/sprite_shown.hpp"

namespace game {

void DayCard::describe(engine::TypeBuilder<DayCard>& t) {
    t.setting("title", &DayCard::title)
        .setting("icon", &DayCard::icon)
        .setting("footer", &DayCard::footer);
}

void DayCard::Set(const engine::SpriteRef& sprite, const std::string& footerText) {
    if (icon) show_sprite(*icon, sprite);
    if (footer) footer->text = footerText;
}

}  // namespace game
