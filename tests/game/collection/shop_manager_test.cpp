// The hand collection model: which hands are unlocked and listed where, the selection at start
// and on a tap, the counting of videos and what each change raises, stores and sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "collection/shop_save.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/collection/shop_world.hpp"

namespace game::test {
namespace {

using Ids = std::vector<std::string>;

// The forwarding reference lets a view returned by a call such as GetFreeItems() be passed
// straight in; the ids come out in the order the view walks its items.
template <typename View>
Ids ids_of(View&& view) {
    Ids out;
    for (const ShopItemRef& i : view) out.push_back(i->id);
    return out;
}

// Adds nothing to ShopWorld; it only gives these tests a suite name of their own.
class ShopManagerTest : public ShopWorld {};

// ---- start-up ---------------------------------------------------------------------------------

struct StartCase {
    const char* name;
    std::vector<ShopItem> catalogue;
    std::optional<std::string> stored;  // "shop_selected_item_id" before the start
    // Videos already counted, by item id. They decide whether a hand that needs videos is owned
    // when the model starts.
    std::map<std::string, int> stored_ads;
    Ids claimed;
    std::string selected;
    // No value means that the key must be absent, which is different from an empty text being
    // stored.
    std::optional<std::string> stored_after;
};

TEST_F(ShopManagerTest, TheSelectionAtStart) {
    const auto free = [](const char* id) { return item(id, ShopSection::Free, 0); };
    const auto quick = [](const char* id) { return item(id, ShopSection::Quick, 1); };
    // quick_1 needs one video, so it is owned only in the case whose stored_ads gives it 1. Hand
    // "0" is the one choice that leaves an absent key absent; any other owned hand chosen at start
    // ends up in the store.
    const StartCase cases[] = {
        {"empty store, hand 0 owned: selected without a write",
         small_catalogue(),
         {},
         {},
         {},
         "0",
         std::nullopt},
        {"empty store, no hand 0: the first owned one, written",
         {quick("quick_1"), free("a"), free("b")},
         {},
         {},
         {},
         "a",
         "a"},
        {"a stored owned hand stays",
         small_catalogue(),
         "quick_1",
         {{"quick_1", 1}},
         {},
         "quick_1",
         "quick_1"},
        {"a stored locked hand falls back", small_catalogue(), "quick_1", {}, {}, "0", "0"},
        {"a stored unknown hand falls back",
         {quick("quick_1"), free("a")},
         "gone",
         {},
         {},
         "a",
         "a"},
        {"a stored claimed calendar hand stays",
         small_catalogue(),
         "hand_3",
         {},
         {"hand_3"},
         "hand_3",
         "hand_3"},
        {"a stored calendar hand not claimed falls back",
         small_catalogue(),
         "hand_3",
         {},
         {},
         "0",
         "0"},
        {"nothing owned: empty, nothing stored",
         {quick("quick_1"), quick("quick_2")},
         {},
         {},
         {},
         "",
         std::nullopt},
        {"nothing owned keeps a stored text as it is",
         {quick("quick_1")},
         "quick_1",
         {},
         {},
         "",
         "quick_1"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may have left its selection in the store, and a case without a stored id must
        // start with the key absent.
        keys::ShopSelectedItemId.remove();
        if (c.stored) keys::ShopSelectedItemId.set(*c.stored);
        // The counts go in before create_shop because the model restores them when it is created.
        for (auto& [id, n] : c.stored_ads) keys::ShopItemAds(id).set(n);
        // Called for an empty list too: the case where hand_3 is not claimed comes after the one
        // that claims it, and needs that claim gone.
        claim(c.claimed);
        log->seen.clear();

        ShopManager& shop = create_shop(c.catalogue);
        EXPECT_EQ(ShopManager::Instance.get(), &shop);
        EXPECT_EQ(shop.SelectedItemId(), c.selected);
        EXPECT_EQ(stored_selection(), c.stored_after);
        // Both events are raised in this order whatever was chosen. With nothing owned the first
        // one carries an empty id and reads "SelectionChanged()".
        EXPECT_EQ(log->take(), (Ids{"SelectionChanged(" + c.selected + ")", "AnyChange"}));

        // The old model must be gone before the next case creates one, since a second model gives
        // way to a living first one. The frame lets the destruction take effect.
        engine::destroy(shop.game_object());
        frame();
        // A count of 1 left for quick_1 would make it owned in the next case, which expects it to
        // be locked.
        for (auto& [id, n] : c.stored_ads) keys::ShopItemAds(id).remove();
    }
}

TEST_F(ShopManagerTest, CountsAreRestoredFromTheStoreAtCreation) {
    keys::ShopItemAds("epic_1").set(1);
    keys::ShopItemAds("quick_1").set(1);
    ShopManager& shop = create_shop();
    EXPECT_EQ(shop.FindById("epic_1")->adsWatched, 1);
    EXPECT_EQ(shop.FindById("quick_1")->adsWatched, 1);
    // An item without a stored count starts at zero.
    EXPECT_EQ(shop.FindById("0")->adsWatched, 0);
    // The key's exact spelling matters: with another one, the counts already stored would no
    // longer be found.
    EXPECT_EQ(ShopSave::AdsKey("hand_3"), "shop_item_hand_3_ads");
}

// ---- unlocked state and the three lists ------------------------------------------------------

TEST_F(ShopManagerTest, WhereEachKindOfItemIsListed) {
    struct Case {
        const char* id;
        ShopSection section;
        int required;
        int watched;
        bool unlocked;
        const char* list;  // "free", "quick", "epic" or "none"
    };
    // A locked item is listed by the videos it needs, not by its section: one puts it in quick,
    // two in epic, and zero or three in none. So an Epic item needing one is in quick. A
    // DailyReward item is unlocked by its claim alone, so daily_one_watched stays locked with 1 of
    // 1.
    const Case cases[] = {
        {"free", ShopSection::Free, 0, 0, true, "free"},
        {"quick_new", ShopSection::Quick, 1, 0, false, "quick"},
        {"quick_done", ShopSection::Quick, 1, 1, true, "free"},
        {"epic_new", ShopSection::Epic, 2, 0, false, "epic"},
        {"epic_half", ShopSection::Epic, 2, 1, false, "epic"},
        {"epic_done", ShopSection::Epic, 2, 2, true, "free"},
        {"epic_needing_one", ShopSection::Epic, 1, 0, false, "quick"},
        {"free_needing_two", ShopSection::Free, 2, 0, false, "epic"},
        {"three_videos", ShopSection::Quick, 3, 2, false, "none"},
        {"daily_one_video", ShopSection::DailyReward, 1, 0, false, "quick"},
        {"daily_one_watched", ShopSection::DailyReward, 1, 1, false, "quick"},
        {"daily_free", ShopSection::DailyReward, 0, 0, false, "none"},
        {"daily_claimed", ShopSection::DailyReward, 0, 0, true, "free"},
        {"daily_claimed_needing_two", ShopSection::DailyReward, 2, 0, true, "free"},
        {"Daily_Claimed", ShopSection::DailyReward, 0, 0, false, "none"},  // ids are exact
    };
    std::vector<ShopItem> catalogue;
    for (const Case& c : cases) {
        catalogue.push_back(item(c.id, c.section, c.required));
        keys::ShopItemAds(c.id).set(c.watched);
    }
    // daily_claimed is given twice, yet it must stand in the free list once.
    claim({"daily_claimed", "daily_claimed_needing_two", "daily_claimed"});
    ShopManager& shop = create_shop(catalogue);
    const Ids free = ids_of(shop.GetFreeItems()), quick = ids_of(shop.GetQuickItems()),
              epic = ids_of(shop.GetEpicItems());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ShopItemRef i = shop.FindById(c.id);
        // FindById may give no item, so the case stops here before the pointer is used.
        ASSERT_TRUE(i);
        EXPECT_EQ(i->IsUnlocked(), c.unlocked);
        EXPECT_EQ(shop.IsSelectable(i), c.unlocked);
        const auto in = [&](const Ids& list) {
            return std::find(list.begin(), list.end(), c.id) != list.end();
        };
        EXPECT_EQ(in(free), std::string(c.list) == "free");
        EXPECT_EQ(in(quick), std::string(c.list) == "quick");
        EXPECT_EQ(in(epic), std::string(c.list) == "epic");
    }
    // Catalogue order within each list.
    EXPECT_EQ(free, (Ids{"free", "quick_done", "epic_done", "daily_claimed",
                         "daily_claimed_needing_two"}));
}

TEST_F(ShopManagerTest, AListWalkedWhileTheCatalogueGrowsSeesWhatWasAdded) {
    ShopManager& shop = create_shop();
    Ids seen;
    // The view looks at the catalogue as it is walked, not at a copy taken at the start.
    // EnsureItem appends to the items in the middle of the loop, so the walk has to survive their
    // growth as well as reach the new one.
    for (const ShopItemRef& i : shop.GetFreeItems()) {
        seen.push_back(i->id);
        if (i->id == "0") shop.EnsureItem("late");  // appended, free, so unlocked
    }
    EXPECT_EQ(seen, (Ids{"0", "late"}));
    EXPECT_EQ(ids_of(shop.GetEpicItems()), Ids{"epic_1"});
}

TEST_F(ShopManagerTest, AHandClaimedWhileTheModelLivesIsUnlockedAtOnceWithoutAnEvent) {
    ShopManager& shop = create_shop();
    log->seen.clear();
    const ShopItemRef hand = shop.FindById("hand_3");
    EXPECT_FALSE(hand->IsUnlocked());
    EXPECT_EQ(ids_of(shop.GetFreeItems()), Ids{"0"});
    // Nothing on the model is called for this, so an item must look at the claimed list each time
    // it is asked. An answer remembered from the first check would keep hand_3 locked.
    claim({"hand_3"});
    EXPECT_TRUE(hand->IsClaimed());
    EXPECT_TRUE(hand->IsUnlocked());
    EXPECT_EQ(ids_of(shop.GetFreeItems()), (Ids{"0", "hand_3"}));
    EXPECT_TRUE(log->seen.empty());
}

TEST_F(ShopManagerTest, AnUnreadableClaimedListUnlocksWhatItsStringEntriesName) {
    ShopManager& shop = create_shop();
    // Set after the model was created, so the damaged text is met when the item is asked, not at
    // start-up.
    keys::ClaimedHands.set(R"({"handIds":[3,"hand_3",null]})");
    engine::log::begin_capture();
    EXPECT_TRUE(shop.FindById("hand_3")->IsUnlocked());
    EXPECT_EQ(shop.LoadClaimedHands(), Ids{"hand_3"});
    const std::string logged = engine::log::end_capture();
    EXPECT_NE(logged.find("\"claimedHands\""), std::string::npos) << logged;
    EXPECT_EQ(keys::ClaimedHands.get(), R"({"handIds":[3,"hand_3",null]})")
        << "a read never writes";
}

// ---- videos ---------------------------------------------------------------------------------

TEST_F(ShopManagerTest, AnEpicHandUnlocksAtItsSecondVideo) {
    ShopManager& shop = create_shop();
    auto& scroll_object = object("Scroll");
    auto& view_rect = scroll_object.add_component<engine::RectTransform>();
    view_rect.sizeDelta = {400, 200};
    auto& scroll = scroll_object.add_component<engine::ScrollRect>();
    auto& content = scroll_object.create_child("Content").add_component<engine::RectTransform>();
    // Content of 1000 in a view of 200 leaves 800 to scroll; without that excess there would be no
    // position to move.
    content.sizeDelta = {400, 1000};
    scroll.content = &content;
    // Starts at the far end, 0, so that the jump to the top, 1, can be seen when the hand unlocks.
    scroll.set_normalizedPosition({0, 0});
    shop.MainScroll = &scroll;
    log->seen.clear();

    const ShopItemRef epic = shop.FindById("epic_1");
    // The first of two videos: the count is stored and both events are raised, but the steps that
    // belong to an unlock (the analytics event, PreviousId, the scroll) must wait.
    shop.UnlockItem(epic);
    EXPECT_EQ(epic->adsWatched, 1);
    EXPECT_EQ(stored_ads("epic_1"), 1);
    EXPECT_FALSE(epic->IsUnlocked());
    EXPECT_EQ(log->take(), (Ids{"ItemUpdated(epic_1)", "AnyChange"}));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(ads->PreviousId, "");
    EXPECT_FALSE(shop.IsJustUnlocked(epic));
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0f) << "no unlock, no scroll";

    shop.UnlockItem(epic);
    EXPECT_EQ(epic->adsWatched, 2);
    EXPECT_EQ(stored_ads("epic_1"), 2);
    EXPECT_TRUE(epic->IsUnlocked());
    EXPECT_EQ(log->take(), (Ids{"ItemUpdated(epic_1)", "AnyChange"}));
    EXPECT_EQ(sent(), Ids{"new_hand_epic_1_unlocked"});
    EXPECT_EQ(ads->PreviousId, "epic_1");
    EXPECT_TRUE(shop.IsJustUnlocked(epic));
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f) << "the list is back at its top";

    // A third video changes no count, but the unlock steps run again.
    shop.UnlockItem(epic);
    EXPECT_EQ(stored_ads("epic_1"), 2);
    EXPECT_EQ(sent(), (Ids{"new_hand_epic_1_unlocked", "new_hand_epic_1_unlocked"}));

    // The hand counts as just unlocked until its animation is reported as played. A null item is
    // accepted and ignored.
    shop.MarkAnimationPlayed(epic);
    EXPECT_FALSE(shop.IsJustUnlocked(epic));
    shop.MarkAnimationPlayed(nullptr);
}

TEST_F(ShopManagerTest, CountsStayWithinZeroAndTheNeededVideos) {
    struct Case {
        const char* id;
        ShopSection section;
        int required;
        int stored;
        int after;
        bool unlock_sent;
    };
    // The limit is applied after adding one: -5 becomes -4 and is raised to 0, still short of the
    // 1 needed. 2147483647 is the largest int, so adding one must not overflow before the cut to
    // 2. A negative need counts as 0. The daily items reach 1 of 1 but send nothing, as only a
    // claim unlocks them.
    const Case cases[] = {
        {"free", ShopSection::Free, 0, 0, 0, true},  // the free hand "unlocks" again
        {"daily", ShopSection::DailyReward, 1, 0, 1, false},
        {"daily_full", ShopSection::DailyReward, 1, 1, 1, false},
        {"negative", ShopSection::Quick, 1, -5, 0, false},
        {"huge", ShopSection::Epic, 2, 2147483647, 2, true},
        {"below_zero_needed", ShopSection::Quick, -1, 0, 0, true},
    };
    std::vector<ShopItem> catalogue;
    for (const Case& c : cases) {
        catalogue.push_back(item(c.id, c.section, c.required));
        keys::ShopItemAds(c.id).set(c.stored);
    }
    ShopManager& shop = create_shop(catalogue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Sent events pile up over the cases, so each case compares the number before and after
        // its own video.
        const std::size_t before = sent().size();
        shop.UnlockItem(shop.FindById(c.id));
        EXPECT_EQ(shop.FindById(c.id)->adsWatched, c.after);
        EXPECT_EQ(stored_ads(c.id), c.after);
        EXPECT_EQ(sent().size() - before, c.unlock_sent ? 1u : 0u);
    }
}

TEST_F(ShopManagerTest, AWatchedVideoReachesTheItemItWasAskedFor) {
    ShopManager& shop = create_shop();
    // Without a loaded video the request below would end in the popup instead.
    load_video();
    log->seen.clear();
    shop.WatchAdForItem(shop.FindById("quick_1"));
    EXPECT_TRUE(clicked());
    EXPECT_TRUE(ads->isShopReward);
    EXPECT_FALSE(ads->isNextDayDaily);
    EXPECT_TRUE(network->full_screen_on_screen());
    // This event marks the request; the one for the unlock follows only after the reward.
    EXPECT_EQ(sent(), Ids{"Unlock_hand_With_Rewarded_Called"});
    EXPECT_TRUE(log->seen.empty()) << "nothing counts before the video is watched";

    // 3 s and 0.1 s make 3.1 s, which leaves 0.2 s to spare.
    run_real_seconds(3.3);  // the video's 3 s, then 0.1 s before the reward is handed on
    EXPECT_EQ(stored_ads("quick_1"), 1);
    EXPECT_TRUE(shop.FindById("quick_1")->IsUnlocked());
    EXPECT_EQ(ads->PreviousId, "quick_1");
    EXPECT_EQ(log->take(), (Ids{"ItemUpdated(quick_1)", "AnyChange"}));
    EXPECT_EQ(sent(), (Ids{"Unlock_hand_With_Rewarded_Called", "new_hand_quick_1_unlocked"}));
}

TEST_F(ShopManagerTest, GiveRewardCountsOnlyForARequestedItem) {
    ShopManager& shop = create_shop();
    log->seen.clear();
    // No item has been asked for yet, so there is nothing to count for: no event, and not even a
    // zero in the store.
    shop.GiveReward();
    EXPECT_TRUE(log->seen.empty());
    EXPECT_EQ(stored_ads("epic_1"), std::nullopt);

    load_video();
    shop.WatchAdForItem(shop.FindById("epic_1"));
    EXPECT_EQ(shop._rewardedVideoItem, shop.FindById("epic_1"));
    // Called directly, without waiting for the video. Each call counts one for the remembered
    // item, so two of them take epic_1 from 0 to the 2 it needs.
    shop.GiveReward();
    shop.GiveReward();
    EXPECT_EQ(stored_ads("epic_1"), 2);
    EXPECT_TRUE(shop.FindById("epic_1")->IsUnlocked());
    EXPECT_EQ(shop._rewardedVideoItem, shop.FindById("epic_1")) << "never cleared";
}

TEST_F(ShopManagerTest, WithoutAVideoThePopupShowsAndNothingCounts) {
    struct Case {
        const char* name;
        bool fetched, enabled, loaded;
    };
    // Each case takes away one of the three conditions and keeps the other two, so the popup can
    // be traced to that one.
    const Case cases[] = {
        {"configuration not fetched", false, true, true},
        {"rewarded videos off", true, false, true},
        {"no video loaded", true, true, false},
    };
    ShopManager& shop = create_shop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads->isDataFetched = c.fetched;
        ads->isRewardedEnabled = c.enabled;
        if (c.loaded && !ads->CanShowRewardedAd()) load_video();
        if (!c.loaded) ads->RequestRewardedVideoAd();  // drops the loaded one; fills in 1 s
        // The case before left the popup showing, which would make the check below pass by itself.
        popup->set_active(false);
        log->seen.clear();
        const std::size_t before = sent().size();

        shop.WatchAdForItem(shop.FindById("quick_1"));
        EXPECT_TRUE(clicked());
        EXPECT_TRUE(popup->active_self());
        // The item is remembered even though no video could be shown.
        EXPECT_EQ(shop._rewardedVideoItem, shop.FindById("quick_1"));
        EXPECT_FALSE(network->full_screen_on_screen());
        EXPECT_EQ(sent().size(), before);
        // Shorter than the 1 s a new video takes to fill, so none arrives during the wait, while a
        // reward 0.1 s late would still be noticed.
        run_real_seconds(0.2);
        EXPECT_TRUE(log->seen.empty());
        EXPECT_EQ(stored_ads("quick_1"), std::nullopt);
    }
}

TEST_F(ShopManagerTest, ThePopupRestartsOnlyWhenItIsNotShowing) {
    ShopManager& shop = create_shop();
    // Counts how often the popup goes from hidden to shown, since OnEnable runs each time its
    // object becomes active.
    struct Counter : engine::Component {
        int shows = 0;
        void OnEnable() override { ++shows; }
    };
    popup->set_active(true);
    auto& counter = popup->add_component<Counter>();
    // The counter was added to an active popup, so an OnEnable caused by that is wiped before the
    // counting starts.
    counter.shows = 0;
    // The popup is active here, so its x scale decides: 0.05 counts as not showing and 0.1 as
    // showing. The limit lies between them, with 0.1 itself on the showing side.
    popup->transform().set_local_scale({0.05f, 1, 1});
    shop.ShowVideoNotAvailable();
    EXPECT_EQ(counter.shows, 1) << "hidden and shown again: its show animation starts over";
    EXPECT_TRUE(popup->active_self());

    popup->transform().set_local_scale({0.1f, 1, 1});
    shop.ShowVideoNotAvailable();
    EXPECT_EQ(counter.shows, 1) << "already showing";
}

TEST_F(ShopManagerTest, AnOwnedHandIsNotWatchedFor) {
    ShopManager& shop = create_shop();
    load_video();
    engine::log::begin_capture();
    shop.WatchAdForItem(shop.FindById("0"));
    const std::string logged = engine::log::end_capture();
    EXPECT_TRUE(clicked());
    EXPECT_NE(logged.find("Item already unlocked."), std::string::npos) << logged;
    EXPECT_FALSE(network->full_screen_on_screen());
    EXPECT_FALSE(popup->active_self());
    // The refusal comes before the item is remembered, so a reward arriving later finds no item
    // here.
    EXPECT_EQ(shop._rewardedVideoItem, nullptr);
}

// ---- selection ------------------------------------------------------------------------------

TEST_F(ShopManagerTest, ATapSelectsOnlyAnOwnedHand) {
    // quick_1 is owned from the start, yet "0" is the hand selected, so the tap on quick_1 below
    // is a real change.
    keys::ShopItemAds("quick_1").set(1);
    ShopManager& shop = create_shop();
    log->seen.clear();

    shop.SelectItem(shop.FindById("epic_1"));
    EXPECT_TRUE(clicked()) << "a locked hand only clicks";
    EXPECT_EQ(shop.SelectedItemId(), "0");
    // The start chose "0" without writing it, and the refused tap must not write it either.
    EXPECT_EQ(stored_selection(), std::nullopt);
    EXPECT_TRUE(log->seen.empty());

    shop.SelectItem(nullptr);
    EXPECT_TRUE(clicked());
    EXPECT_TRUE(log->seen.empty());

    // UseItem on an owned hand ends in the same selection, write and events as a tap.
    shop.UseItem(shop.FindById("quick_1"));
    EXPECT_TRUE(clicked());
    EXPECT_EQ(shop.SelectedItemId(), "quick_1");
    EXPECT_TRUE(shop.IsSelected(shop.FindById("quick_1")));
    EXPECT_FALSE(shop.IsSelected(shop.FindById("0")));
    EXPECT_EQ(stored_selection(), "quick_1");
    EXPECT_EQ(log->take(), (Ids{"SelectionChanged(quick_1)", "AnyChange"}));
}

TEST_F(ShopManagerTest, EveryStoredSelectionAndCountIsWrittenOutAtOnce) {
    // A value that was set but not yet written out would be lost if the program ended then, so
    // each step must leave no unsaved writes.
    const auto settled = [] { return !engine::prefs().has_unsaved_writes(); };
    // The catalogue has no hand "0" on purpose: choosing "0" at start stores nothing, and there
    // would be no write to check.
    ShopManager& shop =
        create_shop({item("quick_1", ShopSection::Quick, 1), item("a", ShopSection::Free, 0)});
    EXPECT_EQ(stored_selection(), "a");
    EXPECT_TRUE(settled()) << "the start's selection";
    shop.UnlockItem(shop.FindById("quick_1"));
    EXPECT_TRUE(settled()) << "a counted video";
    // This works only after the video counted above, because a locked hand is not selected and
    // stores nothing.
    shop.SelectItem(shop.FindById("quick_1"));
    EXPECT_TRUE(settled()) << "a tap on a hand";
}

// ---- the rest of the interface -----------------------------------------------------------------

TEST_F(ShopManagerTest, EnsureItemFindsOrAppendsAFreeItem) {
    // A count for an id the catalogue does not hold yet; it has to be picked up when the item is
    // appended.
    keys::ShopItemAds("new_hand").set(4);
    ShopManager& shop = create_shop();
    log->seen.clear();
    EXPECT_EQ(shop.EnsureItem(""), nullptr);
    EXPECT_EQ(shop.EnsureItem("epic_1"), shop.FindById("epic_1"));
    EXPECT_TRUE(log->seen.empty());

    const ShopItemRef added = shop.EnsureItem("new_hand");
    ASSERT_TRUE(added);
    EXPECT_EQ(shop.items.back(), added);
    EXPECT_EQ(added->section, ShopSection::Free);
    EXPECT_EQ(added->requiredAds, 0);
    // The stored 4 is taken as it is although no videos are needed; the cut to the needed number
    // comes with counting a video, not with restoring.
    EXPECT_EQ(added->adsWatched, 4);
    EXPECT_EQ(added->icon, "");
    // A new item raises AnyChange alone, with no ItemUpdated before it.
    EXPECT_EQ(log->take(), Ids{"AnyChange"});
    EXPECT_EQ(shop.EnsureItem("new_hand"), added);
}

TEST_F(ShopManagerTest, NotificationsRaiseInTheirOrder) {
    ShopManager& shop = create_shop();
    log->seen.clear();
    shop.RaiseAnyChange();
    EXPECT_EQ(log->take(), Ids{"AnyChange"});
    shop.SetItemIconAndNotify(shop.FindById("epic_1"), "OpenHands/epic_2");
    EXPECT_EQ(shop.FindById("epic_1")->icon, "OpenHands/epic_2");
    EXPECT_EQ(log->take(), (Ids{"ItemUpdated(epic_1)", "AnyChange"}));
    shop.SetItemIconAndNotify(nullptr, "OpenHands/epic_2");
    EXPECT_TRUE(log->seen.empty());
}

TEST_F(ShopManagerTest, AFailingAnalyticsServiceIsLoggedAndIgnored) {
    // Stands in for a service that fails on every event, to show that the exception does not get
    // out of SendLogs or UnlockItem.
    struct Refusing : platform::Analytics {
        void LogEvent(const std::string&,
                      const std::vector<platform::AnalyticsParameter>&) override {
            throw platform::AnalyticsError("the service is down");
        }
    };
    ShopManager& shop = create_shop();
    // Installed after the model was created, so the model must ask for the service when it sends
    // and not hold on to an earlier one.
    platform::Analytics::install(rt, std::make_shared<Refusing>());
    engine::log::begin_capture();
    shop.SendLogs("new_hand_0_unlocked");
    // Hand "0" needs no videos, so this one call goes through to sending the unlock event, which
    // throws.
    shop.UnlockItem(shop.FindById("0"));
    const std::string logged = engine::log::end_capture();
    EXPECT_NE(logged.find("Error sending log event: the service is down"), std::string::npos)
        << logged;
    EXPECT_EQ(stored_ads("0"), 0) << "the unlock went on";
}

TEST_F(ShopManagerTest, OneModelPerMenuLoad) {
    ShopManager& first = create_shop();
    ShopManager& second = create_shop();
    // The second model gives way by destroying its object, which is gone from the scene only after
    // a frame.
    frame();
    EXPECT_EQ(ShopManager::Instance.get(), &first);
    std::size_t shops = 0;
    for (auto& root : scene().roots()) shops += root->get_component<ShopManager>() ? 1 : 0;
    EXPECT_EQ(shops, 1u) << "the second destroyed its own object";
    (void)second;

    EXPECT_TRUE(adsManager::ShopRewardReceiver);
    // Destroying the model must clear both static references, the instance and the reward
    // receiver; otherwise the next model would take itself for a second one and give way.
    engine::destroy(first.game_object());
    frame();
    EXPECT_FALSE(ShopManager::Instance);
    EXPECT_FALSE(adsManager::ShopRewardReceiver) << "no reward goes to a model that is gone";
    ShopManager& next = create_shop();
    EXPECT_EQ(ShopManager::Instance.get(), &next);
}

// ---- events ---------------------------------------------------------------------------------

TEST_F(ShopManagerTest, HandlersGoByTheirComponentAndMethod) {
    ShopEvent<> event;
    auto& a = object("A").add_component<ShopEventLog>();
    auto& b = object("B").add_component<ShopEventLog>();
    event.unsubscribe(&a, &ShopEventLog::on_any);  // not subscribed: nothing happens
    event.subscribe(&a, &ShopEventLog::on_any);
    event.subscribe(&b, &ShopEventLog::on_any);
    // The same handler may be subscribed twice and is then called twice for each raise.
    event.subscribe(&a, &ShopEventLog::on_any);
    event.raise();
    EXPECT_EQ(a.take(), (Ids{"AnyChange", "AnyChange"}));
    EXPECT_EQ(b.take(), Ids{"AnyChange"});

    // Takes away one of the two subscriptions, so one call is left.
    event.unsubscribe(&a, &ShopEventLog::on_any);
    event.raise();
    EXPECT_EQ(a.take(), Ids{"AnyChange"});

    // b is destroyed without unsubscribing; the event has to notice by itself that its handler is
    // gone.
    engine::destroy(b.game_object());
    frame();
    event.raise();  // a destroyed handler is skipped
    EXPECT_EQ(a.take(), Ids{"AnyChange"});
}

}  // namespace
}  // namespace game::test
