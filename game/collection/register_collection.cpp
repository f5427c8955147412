/*
 * Adds the hand collection's components to the global registry, each under its class name as a
 * string. Each type is listed by hand, so a new component needs its own line.
 */
#include "collection/register_collection.hpp"

#include "collection/hide_when_played.hpp"
#include "collection/menu_hand.hpp"
#include "collection/shop_item_view.hpp"
#include "collection/shop_manager.hpp"
#include "collection/shop_ui.hpp"
#include "engine/core/registry.hpp"

namespace game {

void register_collection_components() {
    auto& registry = engine::Registry::global();
    registry.add<ShopManager>("ShopManager");
    registry.add<ShopUI>("ShopUI");
    registry.add<ShopItemView>("ShopItemView");
    registry.add<HideWhenPlayed>("HideWhenPlayed");
    registry.add<MenuHand>("MenuHand");
}

}  // namespace game
