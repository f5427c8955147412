// The hand collection screen on a small screen built in code: when it builds, which sections
// show, what each tile looks like, the rebuilds that changes cause, the unlock animation and
// taps on tiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/hide_when_played.hpp"
#include "collection/shop_item_view.hpp"
#include "collection/shop_ui.hpp"
#include "engine/core/handlers.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/collection/shop_world.hpp"

namespace game::test {
namespace {

/// A half-second clip that scales its object from `from` to `to`.
engine::AnimatorState scale_clip(const std::string& name, float from, float to) {
    // Both the length and the last key are at 0.5 s, so the clip ends exactly on its final scale.
    engine::AnimatorState clip;
    clip.name = name;
    clip.length = 0.5f;
    clip.keys = {engine::AnimatorKey{}, engine::AnimatorKey{}};
    clip.keys[0].scale = engine::Vec3{from, from, 1};
    clip.keys[1].time = 0.5f;
    clip.keys[1].scale = engine::Vec3{to, to, 1};
    return clip;
}

using Ids = std::vector<std::string>;

// The two tints differ from each other and from the white a banner starts with, so its colour
// tells which of them was applied.
const engine::Color kSelected{1, 0.8f, 0.2f, 1};
const engine::Color kUnselected{0.3f, 0.4f, 0.7f, 1};

/// The panel: three sections (each a parent holding its grid) and, hidden, the tile template:
/// a button with the view, a banner image (hidden), a tick (hidden), the ad banner with its
/// counter, the owned label (hidden), an icon, and a switched-off unlock animation.
struct SmallScreen {
    engine::GameObject* panel = nullptr;
    ShopUI* ui = nullptr;
    // These are the parents that get shown and hidden; the tiles stand one level deeper, in the
    // grid.
    engine::GameObject *owned = nullptr, *quick = nullptr, *epic = nullptr;  // the sections
    ShopItemView* tile = nullptr;

    // Relies on the grid being the section's first child, so nothing may be put in front of it.
    engine::GameObject& grid(engine::GameObject* section) const { return *section->child(0); }
};

class ShopScreenTest : public ShopWorld {
  protected:
    SmallScreen build_screen(ShopManager& shop, bool with_tick = true) {
        SmallScreen s;
        s.panel = &object("HandsShop");
        // The panel stays hidden while it is wired. Once shown, the screen listens to the shop and
        // fills the containers, so those have to be set before that.
        s.panel->set_active(false);
        s.ui = &s.panel->add_component<ShopUI>();
        s.ui->shop = &shop;
        // The pairs hold the addresses of the members of s, so the loop fills s.owned, s.quick and
        // s.epic themselves.
        for (auto [section, name] : {std::pair{&s.owned, "Owned"}, std::pair{&s.quick, "Quick"},
                                     std::pair{&s.epic, "Epic"}}) {
            *section = &s.panel->create_child(name);
            (*section)->create_child("Grid");
        }
        // The screen is given the grids, but what it hides when there are no tiles is the section
        // around each of them.
        s.ui->freeContainer = &s.grid(s.owned);
        s.ui->quickContainer = &s.grid(s.quick);
        s.ui->epicContainer = &s.grid(s.epic);

        engine::GameObject& templates = s.panel->create_child("Templates");
        // The hiding is done on the parent, not on the tile, so a copy placed in a grid is not
        // hidden along with the template.
        templates.set_active(false);
        engine::GameObject& tile = templates.create_child("Tile");
        auto& button = tile.add_component<engine::Button>();
        s.tile = &tile.add_component<ShopItemView>();
        engine::GameObject& banner = tile.create_child("Banner");
        banner.add_component<engine::Image>();
        banner.set_active(false);
        engine::GameObject& ad = tile.create_child("AdBanner");
        s.tile->Adtext = &ad.create_child("Adtext").add_component<engine::Text>();
        s.tile->Adtext->text = "AD";
        engine::GameObject& label = tile.create_child("SelectedText");
        label.set_active(false);
        // Without the tick the view's Tick is left unset, which gives an owned tile a different
        // look.
        if (with_tick) {
            engine::GameObject& tick = tile.create_child("Tick");
            tick.set_active(false);
            s.tile->Tick = &tick;
        }
        s.tile->icon = &tile.create_child("Icon").add_component<engine::Image>();
        auto& unlock = tile.add_component<engine::Animation>();
        unlock.clips = {scale_clip("unlock", 0.5f, 1.0f)};
        // Off by default, so a tile that is merely built does not play; an unlocked one has it
        // switched on.
        unlock.set_enabled(false);
        s.tile->Banner = &banner;
        s.tile->AdBanner = &ad;
        s.tile->SelectedText = &label;
        s.tile->primaryButton = &button;
        s.tile->Selected = kSelected;
        s.tile->Unselected = kUnselected;
        // A call wired on the template: a tile's tap must still run its own handler once.
        button.onClick.add(
            engine::Handler{engine::Ref<engine::Component>(s.tile), "OnPrimaryClick", {}});
        // Copies are taken from this view when the screen builds, so changes to the template count
        // until the panel is first shown.
        s.ui->itemViewPrefab = s.tile;
        return s;
    }

    /// The hands whose tiles stand in `grid` (not those going at the end of the frame).
    static Ids tiles(const engine::GameObject& grid) {
        Ids out;
        for (auto& child : grid.children())
            if (!child->destroy_pending()) out.push_back(child->name());
        return out;
    }
    static ShopItemView* view(const engine::GameObject& grid, const std::string& id) {
        // After a rebuild in the same frame the old tile of the same name still stands in the
        // grid. Returning that one would show the state before the change.
        for (auto& child : grid.children())
            if (!child->destroy_pending() && child->name() == id)
                return child->get_component<ShopItemView>();
        return nullptr;
    }
    /// Shows the panel and lets the build and the section visibility happen.
    void show(SmallScreen& s) {
        s.panel->set_active(true);
        // The frame builds the tiles; the 0.15 s then go past the 0.1 s after which empty sections
        // are hidden.
        frame();
        run_seconds(0.15);
    }
};

TEST_F(ShopScreenTest, TilesComeOneFrameAfterShowingAndEmptySectionsGo0_1sLater) {
    // With both its videos counted epic_1 is owned and moves to the first section, which leaves
    // the epic one empty.
    keys::ShopItemAds("epic_1").set(2);
    ShopManager& shop = create_shop();
    SmallScreen s = build_screen(shop);
    s.panel->set_active(true);
    EXPECT_TRUE(tiles(s.grid(s.owned)).empty());
    frame();
    EXPECT_EQ(tiles(s.grid(s.owned)), (Ids{"0", "epic_1"}));
    EXPECT_EQ(tiles(s.grid(s.quick)), Ids{"quick_1"});
    EXPECT_TRUE(tiles(s.grid(s.epic)).empty());
    EXPECT_TRUE(s.epic->active_self()) << "not yet";
    // Half of the 0.1 s wait; the next step brings the total to 0.11 s, just past it.
    run_seconds(0.05);
    EXPECT_TRUE(s.epic->active_self());
    run_seconds(0.06);
    EXPECT_FALSE(s.epic->active_self());
    EXPECT_TRUE(s.owned->active_self());
    EXPECT_TRUE(s.quick->active_self());
    EXPECT_TRUE(s.tile->game_object().parent()->active_self() == false) << "the template stays";
}

TEST_F(ShopScreenTest, ASectionShowsExactlyWhenItHasTiles) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> stored_ads;
        Ids claimed;
        std::vector<ShopItem> catalogue;
        bool owned, quick, epic;
    };
    const Case cases[] = {
        {"fresh", {}, {}, small_catalogue(), true, true, true},
        {"every hand owned",
         {{"quick_1", 1}, {"epic_1", 2}},
         {"hand_3"},
         small_catalogue(),
         true,
         false,
         false},
        {"no hand owned",
         {},
         {},
         {item("quick_1", ShopSection::Quick, 1), item("epic_1", ShopSection::Epic, 2)},
         false,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto [id, n] : c.stored_ads) keys::ShopItemAds(id).set(n);
        claim(c.claimed);
        ShopManager& shop = create_shop(c.catalogue);
        SmallScreen s = build_screen(shop);
        show(s);
        EXPECT_EQ(s.owned->active_self(), c.owned);
        EXPECT_EQ(s.quick->active_self(), c.quick);
        EXPECT_EQ(s.epic->active_self(), c.epic);
        // Panel and model both go, and the frame completes it, so the next case's model is not
        // taken for a second one.
        engine::destroy(*s.panel);
        engine::destroy(shop.game_object());
        frame();
        // Counts left behind would make hands owned in the next case, which expects none.
        for (auto [id, n] : c.stored_ads) keys::ShopItemAds(id).remove();
    }
}

TEST_F(ShopScreenTest, WhatEachTileShows) {
    struct Case {
        const char* id;
        const char* section;  // the grid it stands in
        const char* adtext;   // "AD" = as the template has it
        bool ad_banner, banner, tick, label;
        engine::Color tint;  // of the banner, when shown
    };
    const engine::Color authored{1, 1, 1, 1};
    // The counter shows the videos still to watch over those needed: epic_2 with 1 of 2 watched
    // reads "AD (1/2)", and untouched epic_1 reads "AD (2/2)". For daily_over 1 - 3 would be -2,
    // which is held at 0. Among owned tiles the selected one has the tick and the others the
    // label.
    const Case cases[] = {
        {"0", "owned", "AD", false, true, true, false, kSelected},
        {"quick_2", "owned", "AD", false, true, false, true, kUnselected},
        {"quick_1", "quick", "AD (1/1)", true, false, false, false, authored},
        {"epic_1", "epic", "AD (2/2)", true, false, false, false, authored},
        {"epic_2", "epic", "AD (1/2)", true, false, false, false, authored},
        {"daily_over", "quick", "AD (0/1)", true, false, false, false, authored},
    };
    keys::ShopItemAds("quick_2").set(1);
    keys::ShopItemAds("epic_2").set(1);
    keys::ShopItemAds("daily_over").set(3);  // a damaged count above what is needed
    ShopManager& shop = create_shop(
        {item("0", ShopSection::Free, 0), item("quick_1", ShopSection::Quick, 1),
         item("quick_2", ShopSection::Quick, 1), item("epic_1", ShopSection::Epic, 2),
         item("epic_2", ShopSection::Epic, 2), item("daily_over", ShopSection::DailyReward, 1)});
    // Set before the panel is shown, so the tile picks it up when it is built; no event is needed.
    shop.FindById("quick_1")->icon = "OpenHands/quick_1";
    SmallScreen s = build_screen(shop);
    show(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        engine::GameObject* section = std::string(c.section) == "owned"   ? s.owned
                                      : std::string(c.section) == "quick" ? s.quick
                                                                          : s.epic;
        ShopItemView* v = view(s.grid(section), c.id);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Adtext->text, c.adtext);
        EXPECT_EQ(v->AdBanner->active_self(), c.ad_banner);
        EXPECT_EQ(v->Banner->active_self(), c.banner);
        EXPECT_EQ(v->Tick->active_self(), c.tick);
        EXPECT_EQ(v->SelectedText->active_self(), c.label);
        // The tint is compared only where the banner shows; the white in the other rows is just a
        // filler.
        if (c.banner) {
            EXPECT_EQ(v->Banner->get_component<engine::Image>()->color, c.tint);
        }
        EXPECT_EQ(v->_item, shop.FindById(c.id));
    }
    const engine::Image& icon = *view(s.grid(s.quick), "quick_1")->icon;
    ASSERT_TRUE(icon.sprite());
    EXPECT_EQ(icon.sprite()->path(), "OpenHands/quick_1");
    EXPECT_EQ(icon.size, icon.sprite()->pixel_size()) << "at the picture's own size";
}

TEST_F(ShopScreenTest, WithoutATickAnOwnedTileOnlyHidesItsBanner) {
    ShopManager& shop = create_shop();
    SmallScreen s = build_screen(shop, /*with_tick=*/false);
    // Switched on in the template before the copies are made, as a banner that was hidden from the
    // start could not show that the tile hides it.
    s.tile->Banner->set_active(true);
    show(s);
    ShopItemView* owned = view(s.grid(s.owned), "0");
    ASSERT_TRUE(owned);
    EXPECT_FALSE(owned->Banner->active_self());
    EXPECT_TRUE(owned->AdBanner->active_self()) << "as authored";
    EXPECT_FALSE(owned->SelectedText->active_self()) << "as authored";
}

TEST_F(ShopScreenTest, EveryAnyChangeRebuildsOnceEvenTwiceInAFrame) {
    ShopManager& shop = create_shop();
    SmallScreen s = build_screen(shop);
    show(s);
    engine::GameObject& owned = s.grid(s.owned);
    ASSERT_EQ(owned.child_count(), 1u);

    // ItemUpdated and AnyChange of one unlock: one rebuild.
    shop.UnlockItem(shop.FindById("quick_1"));
    // Destroyed tiles stay children until the frame ends: the one old tile and the two new ones
    // make 3.
    EXPECT_EQ(owned.child_count(), 1u + 2u);
    EXPECT_EQ(tiles(owned), (Ids{"0", "quick_1"}));
    EXPECT_TRUE(tiles(s.grid(s.quick)).empty());
    // Two more changes in the same frame: two more rebuilds.
    shop.RaiseAnyChange();
    shop.RaiseAnyChange();
    // Each rebuild dooms the two tiles before it and adds two more, so 3 + 2 + 2 = 7. A rebuild
    // put off or merged with another would give a smaller number.
    EXPECT_EQ(owned.child_count(), 3u + 2u + 2u);
    frame();
    // The frame removes the five doomed tiles and leaves the two of the last rebuild.
    EXPECT_EQ(owned.child_count(), 2u);
    EXPECT_TRUE(s.quick->active_self()) << "hidden only after 0.1 s";
    run_seconds(0.12);
    EXPECT_FALSE(s.quick->active_self());
    EXPECT_TRUE(s.epic->active_self());
}

TEST_F(ShopScreenTest, TheUnlockAnimationPlaysOnceOnTheUnlockedTileOnly) {
    ShopManager& shop = create_shop();
    SmallScreen s = build_screen(shop);
    show(s);
    // Looks the tile up on each call, because a rebuild replaces the tiles and a pointer kept from
    // before would lead to a doomed one.
    const auto animation = [&](const char* id) {
        return view(s.grid(s.owned), id)->game_object().get_component<engine::Animation>();
    };
    EXPECT_FALSE(animation("0")->enabled());

    shop.UnlockItem(shop.FindById("quick_1"));
    EXPECT_TRUE(animation("quick_1")->enabled());
    EXPECT_TRUE(animation("quick_1")->IsPlaying("unlock"));
    EXPECT_FALSE(animation("0")->enabled());
    // Unlocking sets PreviousId to the hand, and the rebuild it causes starts the animation and
    // clears the id again. That is why the next rebuild leaves the animation off.
    EXPECT_EQ(ads->PreviousId, "");

    shop.RaiseAnyChange();
    EXPECT_FALSE(animation("quick_1")->enabled()) << "a second rebuild does not play it again";
}

TEST_F(ShopScreenTest, ATapSelectsAnOwnedHandOrAsksForAVideo) {
    keys::ShopItemAds("quick_1").set(1);
    ShopManager& shop = create_shop();
    SmallScreen s = build_screen(shop);
    show(s);
    log->seen.clear();

    // The template has the same call wired, so a handler added beside it instead of replacing it
    // would select twice and log the events twice.
    view(s.grid(s.owned), "quick_1")->primaryButton->Click();
    EXPECT_EQ(shop.SelectedItemId(), "quick_1");
    EXPECT_EQ(log->take(), (Ids{"SelectionChanged(quick_1)", "AnyChange"})) << "one tap, one call";
    // The tap rebuilt the lists, so both tiles are looked up again instead of using the one that
    // was clicked.
    EXPECT_TRUE(view(s.grid(s.owned), "quick_1")->Tick->active_self()) << "the tick moved";
    EXPECT_FALSE(view(s.grid(s.owned), "0")->Tick->active_self());

    // No video is loaded: the popup.
    view(s.grid(s.epic), "epic_1")->primaryButton->Click();
    EXPECT_TRUE(popup->active_self());
    EXPECT_EQ(shop._rewardedVideoItem, shop.FindById("epic_1"));
    EXPECT_TRUE(log->seen.empty());
}

TEST_F(ShopScreenTest, ATapOnAnUnboundTileIsIgnored) {
    ShopManager& shop = create_shop();
    SmallScreen s = build_screen(shop);
    log->seen.clear();
    // The template was never given an item, and the panel has not been shown. Each of the three
    // calls must return without touching the model, even without the click.
    s.tile->OnPrimaryClick();
    s.tile->Refresh();
    s.tile->UpdateTick();
    EXPECT_TRUE(log->seen.empty());
    EXPECT_FALSE(clicked());
}

TEST_F(ShopScreenTest, TheScreenListensOnlyWhileShownAndTilesOnlyWhileTheyLive) {
    ShopManager& shop = create_shop();
    // The fixture's log listens to the model too, so only the difference from these sizes belongs
    // to the screen.
    const std::size_t any_before = shop.AnyChange.size();
    const std::size_t item_before = shop.ItemUpdated.size();
    SmallScreen s = build_screen(shop);
    show(s);
    EXPECT_EQ(shop.AnyChange.size(), any_before + 1);
    // The tiles are "0", quick_1 and epic_1; hand_3 is not claimed and needs no videos, so it is
    // in none of the lists.
    EXPECT_EQ(shop.ItemUpdated.size(), item_before + 3) << "one per tile";
    shop.RaiseAnyChange();
    frame();
    // A tile that went without unsubscribing would stay in the list, and the number would reach 6.
    EXPECT_EQ(shop.ItemUpdated.size(), item_before + 3) << "the old tiles let go";

    s.panel->set_active(false);
    EXPECT_EQ(shop.AnyChange.size(), any_before);
    shop.RaiseAnyChange();
    // A rebuild would leave the old tile beside the new one until the frame ends, so the count
    // would be 2.
    EXPECT_EQ(s.grid(s.owned).child_count(), 1u) << "no rebuild while hidden";

    s.panel->set_active(true);
    EXPECT_EQ(shop.AnyChange.size(), any_before + 1);
}

TEST_F(ShopScreenTest, ThePopupGoesAwayWhenItsAnimationEndsAndStaysAwayWhenThePanelReturns) {
    engine::GameObject& panel = object("Panel");
    engine::GameObject& notice = panel.create_child("Notice");
    notice.set_active(false);
    auto& show = notice.add_component<engine::Animation>();
    // The scale stays at 0 throughout; only the clip's half second matters here.
    show.clips = {scale_clip("show", 0.0f, 0.0f)};
    notice.add_component<HideWhenPlayed>();

    notice.set_active(true);
    // 0.3 s is inside the 0.5 s clip, and the second 0.3 s brings the total to 0.6 s, past its
    // end.
    run_seconds(0.3);
    EXPECT_TRUE(notice.active_self()) << "while it plays";
    run_seconds(0.3);
    EXPECT_FALSE(notice.active_self());

    // Hiding and showing the parent must not bring the popup back: its own active flag was cleared
    // when the clip ended, and that flag has to stay cleared.
    panel.set_active(false);
    panel.set_active(true);
    frame();
    EXPECT_FALSE(notice.active_self()) << "a hidden popup does not replay with its panel";
}

}  // namespace
}  // namespace game::test
