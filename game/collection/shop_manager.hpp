#pragma once
// The hand collection: the authored catalogue of hands, which of them are unlocked, which one is
// selected (stored under "shop_selected_item_id", where the rope reads it), and the unlocks that
// rewarded videos bring. It lives in the menu scene and registers itself as the process-wide
// instance each time that scene loads; the collection screen listens to its events.
//
// The ad manager hands a shop video's reward to GiveReward (through its ShopRewardReceiver,
// which this model sets while it is the instance).
#include <set>
#include <string>
#include <vector>

#include "collection/shop_event.hpp"
#include "collection/shop_item.hpp"
#include "collection/shop_item_query.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"

namespace engine {
class ScrollRect;
}

namespace game {

class MainMenu;

class ShopManager : public engine::Component {
  public:
    /// The registered instance; empty while none lives.
    static engine::Ref<ShopManager> Instance;
    static constexpr const char* SelectedKey = "shop_selected_item_id";

    /// The catalogue; its order is the order of the tiles and decides the default selection.
    std::vector<ShopItemRef> items;

    /// After one item changed.
    ShopEvent<const ShopItemRef&> ItemUpdated;
    /// After any change of items or selection.
    ShopEvent<> AnyChange;
    /// With the selected id, after the selection was set.
    ShopEvent<const std::string&> SelectionChanged;

    /// Ids that a video unlocked during this run and whose tile has not animated yet.
    std::set<std::string> _itemsJustUnlocked;
    /// The item of the last video request; never cleared.
    ShopItemRef _rewardedVideoItem;

    /// The collection screen's scrolling list, if it has one.
    engine::Ref<engine::ScrollRect> MainScroll;
    /// The video-not-available popup of the collection screen.
    engine::Ref<engine::GameObject> VideoNotAvaiable;
    /// Plays the button click.
    engine::Ref<MainMenu> MainScript;

    static void describe(engine::TypeBuilder<ShopManager>& t);

    /// Registers the instance, restores the video counts and the selection.
    void Awake() override;
    void OnDestroy() override;

    /// Id of the selected item; empty when none.
    const std::string& SelectedItemId() const { return selected_item_id_; }

    /// The first item with this id, or null.
    ShopItemRef FindById(const std::string& id) const;

    // The three lists of the screen, evaluated afresh each time they are walked.
    /// Unlocked items, whatever their section.
    ShopItemQuery GetFreeItems() const;
    /// Locked items that need exactly one video.
    ShopItemQuery GetQuickItems() const;
    /// Locked items that need exactly two videos.
    ShopItemQuery GetEpicItems() const;

    bool IsSelectable(const ShopItemRef& item) const;
    bool IsSelected(const ShopItemRef& item) const;
    bool IsJustUnlocked(const ShopItemRef& item) const;

    /// A tap on a locked tile: the click, then a rewarded video for it, or the popup saying
    /// none is available.
    void WatchAdForItem(const ShopItemRef& item);
    /// Shows the video-not-available popup unless it is showing already.
    void ShowVideoNotAvailable();
    /// The ad manager's call once a shop video was earned: counts it for the item asked for.
    void GiveReward();
    /// Counts one completed video for the item; at its count the item unlocks.
    void UnlockItem(const ShopItemRef& item);
    /// A tap on an owned tile: the click, then the item becomes the selection (stored).
    void SelectItem(const ShopItemRef& item);
    void UseItem(const ShopItemRef& item);
    void MarkAnimationPlayed(const ShopItemRef& item);
    void RaiseItemUpdated(const ShopItemRef& item);
    void RaiseAnyChange();
    void SetItemIconAndNotify(const ShopItemRef& item, const std::string& icon);
    /// The item with this id, appended as a free item when there is none; null for "".
    ShopItemRef EnsureItem(const std::string& id);
    /// The hands won in the calendar, read from the store on every call.
    std::vector<std::string> LoadClaimedHands() const;
    /// Sends an analytics event; a failure of the service is logged, never passed on.
    void SendLogs(const std::string& name);

  private:
    void RestoreProgress();
    void RestoreSelection();
    void InitializeSelection();
    void set_selection(const std::string& id);
    void play_click();

    std::string selected_item_id_;
};

}  // namespace game
