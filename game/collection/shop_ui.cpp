/*
 * Fills three containers with tiles copied from one template. While the screen is enabled, each
 * AnyChange runs Rebuild, which empties the containers, creates and binds a tile per listed item,
 * and starts a delayed pass that shows or hides the sections. CreateItemView also takes up the id
 * that the model left in the ad manager after an unlock.
 */
#include "collection/shop_ui.hpp"

#include "collection/shop_item_view.hpp"
#include "collection/shop_manager.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/ui/animation.hpp"
#include "services/ads_manager.hpp"

namespace game {

namespace {

constexpr double kSectionVisibilityDelay = 0.1;

/// Shows the section holding `container` exactly when `list` yields an item.
void show_section_if_any(const engine::Ref<engine::GameObject>& container,
                         const ShopItemQuery& list) {
    if (!container) return;
    if (engine::GameObject* section = container->parent()) section->set_active(list.any());
}

}  // namespace

void ShopUI::describe(engine::TypeBuilder<ShopUI>& t) {
    t.setting("shop", &ShopUI::shop)
        .setting("freeContainer", &ShopUI::freeContainer)
        .setting("quickContainer", &ShopUI::quickContainer)
        .setting("epicContainer", &ShopUI::epicContainer)
        .setting("itemViewPrefab", &ShopUI::itemViewPrefab)
        .operation("Rebuild", &ShopUI::Rebuild);
}

void ShopUI::OnEnable() {
    if (shop) shop->AnyChange.subscribe(this, &ShopUI::Rebuild);
    // The subscription is already in place during the one-frame wait, so a change in between
    // builds the tiles early; the waiting build then replaces them without doubling any.
    start_sequence(InitialBuildNextFrame());
}

void ShopUI::OnDisable() {
    if (shop) shop->AnyChange.unsubscribe(this, &ShopUI::Rebuild);
}

engine::Sequence ShopUI::InitialBuildNextFrame() {
    co_await engine::next_frame();
    Rebuild();
}

void ShopUI::Rebuild() {
    // Emptied before the shop is tested, so a screen without a model ends up without tiles.
    ClearContainer(freeContainer.get());
    ClearContainer(quickContainer.get());
    ClearContainer(epicContainer.get());
    if (!shop) return;
    if (freeContainer)
        for (const ShopItemRef& item : shop->GetFreeItems()) CreateItemView(item, *freeContainer);
    if (quickContainer)
        for (const ShopItemRef& item : shop->GetQuickItems()) CreateItemView(item, *quickContainer);
    if (epicContainer)
        for (const ShopItemRef& item : shop->GetEpicItems()) CreateItemView(item, *epicContainer);
    // A further Rebuild within the delay starts another pass beside this one. Both read the lists
    // only after waiting, so neither applies an outdated result.
    start_sequence(UpdateSectionVisibility());
}

engine::Sequence ShopUI::UpdateSectionVisibility() {
    co_await engine::wait_seconds(kSectionVisibilityDelay);
    if (!shop) co_return;
    show_section_if_any(freeContainer, shop->GetFreeItems());
    show_section_if_any(quickContainer, shop->GetQuickItems());
    show_section_if_any(epicContainer, shop->GetEpicItems());
}

void ShopUI::ClearContainer(engine::GameObject* container) {
    if (!container) return;
    // Counts from the child count down to 1 and uses i - 1, so three children go as 2, 1, 0: the
    // unsigned index never wraps, and removing a child does not shift those still to come.
    for (std::size_t i = container->child_count(); i > 0; --i)
        engine::destroy(*container->child(i - 1));
}

ShopItemView* ShopUI::CreateItemView(const ShopItemRef& item, engine::GameObject& parent) {
    if (!itemViewPrefab || !item) return nullptr;
    engine::GameObject& tile = engine::instantiate(itemViewPrefab->game_object(), parent);
    // Named after its hand, so that a script (or a person reading the state) finds it.
    tile.set_name(item->id);
    auto ads = adsManager::Instance;
    if (ads && !ads->PreviousId.empty() && item->id == ads->PreviousId) {
        if (auto* unlock = tile.get_component_in_children<engine::Animation>())
            unlock->set_enabled(true);
        // Cleared once used, as the next Rebuild would otherwise turn the animation on again.
        ads->PreviousId.clear();
    }
    auto* view = tile.get_component<ShopItemView>();
    if (view && shop) view->Bind(item, *shop);
    return view;
}

}  // namespace game
