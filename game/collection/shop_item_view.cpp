/*
 * Paints one tile from its catalogue item and passes taps back to the model. Bind stores the item
 * and the shop, paints once, then listens to ItemUpdated and wires the button. From there an
 * update runs through OnUpdated to Refresh and UpdateTick, while a tap ends in SelectItem or
 * WatchAdForItem. What the tile shows follows from the item's count and the shop's selected id.
 */
#include "collection/shop_item_view.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "collection/shop_manager.hpp"
#include "engine/render/resources.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace game {

namespace {

void set_shown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->set_active(shown);
}

void tint(const engine::Ref<engine::GameObject>& object, engine::Color color) {
    if (!object) return;
    if (auto* image = object->get_component<engine::Image>()) image->color = color;
}

}  // namespace

void ShopItemView::describe(engine::TypeBuilder<ShopItemView>& t) {
    t.setting("icon", &ShopItemView::icon)
        .setting("Banner", &ShopItemView::Banner)
        .setting("Tick", &ShopItemView::Tick)
        .setting("AdBanner", &ShopItemView::AdBanner)
        .setting("Adtext", &ShopItemView::Adtext)
        .setting("SelectedText", &ShopItemView::SelectedText)
        .setting("primaryButton", &ShopItemView::primaryButton)
        .setting("Selected", &ShopItemView::Selected)
        .setting("Unselected", &ShopItemView::Unselected)
        .state("_item",
               [](const ShopItemView& v) {
                   return v._item ? std::optional<std::string>(v._item->id) : std::nullopt;
               })
        .state("_shop", &ShopItemView::_shop)
        .operation("OnPrimaryClick", &ShopItemView::OnPrimaryClick);
}

// A stored count above the need reads as done: 3 watched of 2 gives -1, which the lower bound
// turns into "AD (0/2)".
std::string ShopItemView::ad_text(const ShopItem& item) {
    // Wide, so that no stored count can overflow the difference.
    const std::int64_t left =
        std::max<std::int64_t>(0, std::int64_t{item.requiredAds} - item.adsWatched);
    return "AD (" + std::to_string(left) + "/" + std::to_string(item.requiredAds) + ")";
}

void ShopItemView::Bind(const ShopItemRef& item, ShopManager& shop) {
    _item = item;
    _shop = engine::Ref<ShopManager>(&shop);
    if (icon && item) {
        // An item without a picture of its own leaves the tile's.
        if (engine::SpriteRef sprite = engine::Resources::LoadSprite(item->icon)) {
            icon->set_sprite(std::move(sprite));
            icon->spritePath = item->icon;
            icon->set_native_size();
        }
    }
    Refresh();
    // Dropping the handler first keeps a second Bind to the same shop from subscribing this tile
    // twice.
    shop.ItemUpdated.unsubscribe(this, &ShopItemView::OnUpdated);
    shop.ItemUpdated.subscribe(this, &ShopItemView::OnUpdated);
    if (primaryButton) {
        // Without the clearing, a tile bound twice would run OnPrimaryClick twice for one tap.
        primaryButton->onClick.clear();
        primaryButton->onClick.add([self = engine::Ref<ShopItemView>(this)] {
            if (self) self->OnPrimaryClick();
        });
    }
}

void ShopItemView::Refresh() {
    if (!_item) return;
    if (_item->IsUnlocked())
        set_shown(Banner, false);
    else if (Adtext)
        Adtext->text = ad_text(*_item);
    UpdateTick();
}

// Compares the selection by id; a missing shop counts as not selected. On an owned tile this also
// brings back the banner that Refresh has just hidden.
void ShopItemView::UpdateTick() {
    if (!Tick || !_item || !_item->IsUnlocked()) return;
    const bool selected = _shop && _item->id == _shop->SelectedItemId();
    Tick->set_active(selected);
    set_shown(AdBanner, false);
    set_shown(Banner, true);
    if (selected) {
        tint(Banner, Selected);
        set_shown(SelectedText, false);
    } else {
        set_shown(SelectedText, true);
        tint(Banner, Unselected);
    }
}

// The model raises this for whichever item changed, so the tile compares pointers and repaints
// fully only for its own. The tick is checked either way, as it depends on the shop's selection.
void ShopItemView::OnUpdated(const ShopItemRef& updated) {
    if (updated == _item) Refresh();
    UpdateTick();
}

void ShopItemView::OnSelectionChanged(const std::string& /*selectedId*/) {
    UpdateTick();
}

void ShopItemView::OnPrimaryClick() {
    if (!_item || !_shop) return;
    if (_item->IsUnlocked())
        _shop->SelectItem(_item);
    else
        _shop->WatchAdForItem(_item);
}

void ShopItemView::OnDestroy() {
    if (_shop) _shop->ItemUpdated.unsubscribe(this, &ShopItemView::OnUpdated);
}

}  // namespace game
