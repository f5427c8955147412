#include "collection/menu_hand.hpp"

#include "collection/shop_manager.hpp"
#include "engine/render/resources.hpp"
#include "flow/stored_keys.hpp"

namespace game {

void MenuHand::describe(engine::TypeBuilder<MenuHand>& t) {
    t.setting("HandSprite", &MenuHand::HandSprite)
        .setting("OpenHandFolder", &MenuHand::OpenHandFolder);
}

void MenuHand::Start() {
    // The collection has settled its selection by now (it does so when it is created).
    OnSelectionChanged(keys::ShopSelectedItemId.get());
    if (auto shop = ShopManager::Instance) {
        shop->SelectionChanged.subscribe(this, &MenuHand::OnSelectionChanged);
        subscribed_ = true;
    }
}

void MenuHand::OnDestroy() {
    if (auto shop = ShopManager::Instance; shop && subscribed_)
        shop->SelectionChanged.unsubscribe(this, &MenuHand::OnSelectionChanged);
}

void MenuHand::OnSelectionChanged(const std::string& id) {
    if (!HandSprite) return;
    // A hand with no picture (an empty selection, an id of another catalogue) stays as drawn;
    // the rope is the one that says so in the log.
    if (engine::SpriteRef sprite = engine::Resources::LoadSprite(OpenHandFolder + id))
        HandSprite->set_sprite(std::move(sprite));
}

}  // namespace game
