/*
 * Restores, changes and announces the state of the hand collection. Awake loads the video counts,
 * then the selection, then falls back to a default one. A reward travels from WatchAdForItem
 * through the ad manager to GiveReward and UnlockItem, which stores the new count before it raises
 * ItemUpdated and AnyChange. A selection likewise is stored first and announced afterwards, so
 * listeners that ask the model back see the new state.
 */
#include "collection/shop_manager.hpp"

#include <algorithm>
#include <exception>
#include <optional>

#include "collection/claimed_hands.hpp"
#include "collection/shop_save.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "flow/saturating.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/main_menu.hpp"
#include "platform/analytics.hpp"
#include "services/ads_manager.hpp"

namespace game {

engine::Ref<ShopManager> ShopManager::Instance;

// The key's name is spelled in two places; changing only one of them stops the build.
static_assert(std::string_view(ShopManager::SelectedKey) == keys::ShopSelectedItemId.name);

namespace {
// The popup counts as showing from this horizontal scale on.
constexpr float kPopupShownScale = 0.1f;
}  // namespace

void ShopManager::describe(engine::TypeBuilder<ShopManager>& t) {
    t.static_field("Instance", &ShopManager::Instance)
        .static_field("SelectedKey", [] { return std::string(SelectedKey); })
        .setting("items", &ShopManager::items)
        .state("ItemUpdated", [](const ShopManager& m) { return int(m.ItemUpdated.size()); })
        .state("AnyChange", [](const ShopManager& m) { return int(m.AnyChange.size()); })
        .state("SelectionChanged",
               [](const ShopManager& m) { return int(m.SelectionChanged.size()); })
        .state("SelectedItemId", &ShopManager::SelectedItemId)
        .state("_itemsJustUnlocked",
               [](const ShopManager& m) {
                   return std::vector<std::string>(m._itemsJustUnlocked.begin(),
                                                   m._itemsJustUnlocked.end());
               })
        .state("_rewardedVideoItem",
               [](const ShopManager& m) {
                   return m._rewardedVideoItem
                              ? std::optional<std::string>(m._rewardedVideoItem->id)
                              : std::nullopt;
               })
        .setting("MainScroll", &ShopManager::MainScroll)
        .setting("VideoNotAvaiable", &ShopManager::VideoNotAvaiable)
        .setting("MainScript", &ShopManager::MainScript)
        .operation("ShowVideoNotAvailable", &ShopManager::ShowVideoNotAvailable)
        .operation("GiveReward", &ShopManager::GiveReward)
        .operation("RaiseAnyChange", &ShopManager::RaiseAnyChange)
        .operation("SendLogs", &ShopManager::SendLogs);
}

// A second manager destroys its own object and returns before it touches the reward receiver or
// the stored state, so the first one stays in charge.
void ShopManager::Awake() {
    if (!Instance) {
        Instance = engine::Ref<ShopManager>(this);
    } else if (Instance.get() != this) {
        engine::destroy(game_object());
        return;
    }
    // Looks the instance up when the reward arrives instead of capturing this, so a call with no
    // manager registered does nothing.
    adsManager::ShopRewardReceiver = [] {
        if (auto shop = Instance) shop->GiveReward();
    };
    // The counts come first because RestoreSelection asks whether the stored item is unlocked,
    // which depends on them.
    RestoreProgress();
    RestoreSelection();
    InitializeSelection();
}

void ShopManager::OnDestroy() {
    // A duplicate that Awake turned away is destroyed too, and without this test it would
    // unregister the live instance.
    if (Instance.get() == this) {
        Instance.reset();
        adsManager::ShopRewardReceiver = nullptr;
    }
}

void ShopManager::RestoreProgress() {
    for (auto& item : items)
        if (item) item->adsWatched = ShopSave::LoadAdsWatched(item->id);
}

// An id that is missing from the catalogue or still locked is dropped in memory only; the stored
// value stays until set_selection writes over it.
void ShopManager::RestoreSelection() {
    selected_item_id_ = keys::ShopSelectedItemId.get();
    const ShopItemRef item = FindById(selected_item_id_);
    if (!item || !item->IsUnlocked()) selected_item_id_.clear();
}

// With no valid selection the first unlocked item in catalogue order is chosen and stored: a
// locked first and an unlocked second item select the second. With nothing unlocked the id stays
// empty. The events are raised in every case, so listeners get a starting state.
void ShopManager::InitializeSelection() {
    if (selected_item_id_.empty()) {
        const ShopItemQuery unlocked = GetFreeItems();
        if (unlocked.any()) set_selection((*unlocked.begin())->id);
    }
    SelectionChanged.raise(selected_item_id_);
    AnyChange.raise();
}

void ShopManager::set_selection(const std::string& id) {
    selected_item_id_ = id;
    keys::ShopSelectedItemId.set(id);
    keys::save();
}

ShopItemRef ShopManager::FindById(const std::string& id) const {
    for (auto& item : items)
        if (item && item->id == id) return item;
    return nullptr;
}

ShopItemQuery ShopManager::GetFreeItems() const {
    return {items, [](const ShopItem& i) { return i.IsUnlocked(); }};
}

ShopItemQuery ShopManager::GetQuickItems() const {
    return {items, [](const ShopItem& i) { return !i.IsUnlocked() && i.requiredAds == 1; }};
}

// The test is on the videos needed in all, not on those left: an item with 1 of 2 watched stays in
// this list and does not move to the quick one.
ShopItemQuery ShopManager::GetEpicItems() const {
    return {items, [](const ShopItem& i) { return !i.IsUnlocked() && i.requiredAds == 2; }};
}

bool ShopManager::IsSelectable(const ShopItemRef& item) const {
    return item && item->IsUnlocked();
}

bool ShopManager::IsSelected(const ShopItemRef& item) const {
    return item && item->id == selected_item_id_;
}

bool ShopManager::IsJustUnlocked(const ShopItemRef& item) const {
    return item && _itemsJustUnlocked.contains(item->id);
}

void ShopManager::play_click() {
    if (MainScript) MainScript->PlayAudioButton();
}

void ShopManager::WatchAdForItem(const ShopItemRef& item) {
    play_click();
    if (!item) return;
    if (item->IsUnlocked()) {
        engine::log::info("Item already unlocked.");
        return;
    }
    // GiveReward gets no item with the reward, so the request is remembered here before the ad is
    // asked for.
    _rewardedVideoItem = item;
    auto ads = adsManager::Instance;
    if (ads && ads->isDataFetched && ads->isRewardedEnabled && ads->CanShowRewardedAd()) {
        ads->isShopReward = true;
        ads->isNextDayDaily = false;
        ads->ShowRewardedVideoAd();
        SendLogs("Unlock_hand_With_Rewarded_Called");
    } else {
        ShowVideoNotAvailable();
    }
}

void ShopManager::ShowVideoNotAvailable() {
    if (!VideoNotAvaiable) return;
    // A popup at scale 0.05 counts as hidden and is started over; from 0.1 on it is left alone, so
    // repeated taps do not restart its animation.
    if (VideoNotAvaiable->transform().local_scale().x >= kPopupShownScale) return;
    // Hidden and shown again, so that its show animation starts over.
    VideoNotAvaiable->set_active(false);
    VideoNotAvaiable->set_active(true);
}

void ShopManager::GiveReward() {
    if (_rewardedVideoItem) UnlockItem(_rewardedVideoItem);
}

// With 2 videos needed, a stored 1 becomes 2, a stored -5 becomes -4 and is raised to 0, and the
// largest int stays put in the addition and is cut to 2. The upper bound is kept at 0 or more
// because std::clamp needs its low bound not to exceed its high one.
void ShopManager::UnlockItem(const ShopItemRef& item) {
    if (!item) return;
    // A stored count may be anything; an authored count below 0 counts as 0.
    item->adsWatched =
        std::clamp(saturating_add(item->adsWatched, 1), 0, std::max(item->requiredAds, 0));
    ShopSave::SaveAdsWatched(item->id, item->adsWatched);
    if (item->IsUnlocked()) {
        // Must be set before RaiseItemUpdated below: the rebuild that follows looks for this id to
        // pick the tile whose unlock animation it turns on.
        if (auto ads = adsManager::Instance) ads->PreviousId = item->id;
        _itemsJustUnlocked.insert(item->id);
        if (MainScroll) {
            MainScroll->set_normalizedPosition({0.0f, 1.0f});
            if (MainScroll->content)
                engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*MainScroll->content);
        }
        SendLogs("new_hand_" + item->id + "_unlocked");
    }
    // Raised for a still locked item as well, so that its counter moves on, for instance from "AD
    // (2/2)" to "AD (1/2)".
    RaiseItemUpdated(item);
}

void ShopManager::SelectItem(const ShopItemRef& item) {
    play_click();
    if (!item || !item->IsUnlocked()) return;
    set_selection(item->id);
    SelectionChanged.raise(selected_item_id_);
    AnyChange.raise();
}

void ShopManager::UseItem(const ShopItemRef& item) {
    SelectItem(item);
}

void ShopManager::MarkAnimationPlayed(const ShopItemRef& item) {
    if (item) _itemsJustUnlocked.erase(item->id);
}

// The order lets the tiles on screen repaint themselves first; AnyChange then makes the screen
// replace them.
void ShopManager::RaiseItemUpdated(const ShopItemRef& item) {
    ItemUpdated.raise(item);
    AnyChange.raise();
}

void ShopManager::RaiseAnyChange() {
    AnyChange.raise();
}

void ShopManager::SetItemIconAndNotify(const ShopItemRef& item, const std::string& icon) {
    if (!item) return;
    item->icon = icon;
    RaiseItemUpdated(item);
}

ShopItemRef ShopManager::EnsureItem(const std::string& id) {
    if (id.empty()) return nullptr;
    if (ShopItemRef found = FindById(id)) return found;
    auto item = std::make_shared<ShopItem>();
    item->id = id;
    // An item added after Awake missed RestoreProgress, so its count is loaded here, before
    // AnyChange lets listeners build a tile from it.
    item->adsWatched = ShopSave::LoadAdsWatched(id);
    items.push_back(item);
    AnyChange.raise();
    return item;
}

std::vector<std::string> ShopManager::LoadClaimedHands() const {
    return load_claimed_hands().ids;
}

// UnlockItem calls this between storing the count and announcing it, so an exception let through
// here would leave the screen without its update.
void ShopManager::SendLogs(const std::string& name) {
    try {
        platform::Analytics::current().LogEvent(name);
    } catch (const std::exception& e) {
        engine::log::error("Error sending log event: {}", e.what());
    }
}

}  // namespace game
