#pragma once
// A menu scene for the hand collection, built in code: the ad manager on the game's own ad
// network (rewarded videos fill after 1 s and run 3 s), a main menu that clicks, the model with
// a catalogue of the test's choosing, and a recorder of the model's events. The screen is the
// small one of collection_screen.hpp, or the real prefab in the screen tests.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collection/claimed_hands.hpp"
#include "collection/shop_manager.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/real_clock_steps.hpp"
#include "engine/store/prefs.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "flow/stored_keys.hpp"
#include "game/frontend/frontend_world.hpp"
#include "platform/house_ads.hpp"

namespace game::test {

/// Writes down what the model raises, in order: "SelectionChanged(0)", "ItemUpdated(epic_1)",
/// "AnyChange".
class ShopEventLog : public engine::Component {
  public:
    std::vector<std::string> seen;

    void listen(ShopManager& shop) {
        shop.SelectionChanged.subscribe(this, &ShopEventLog::on_selection);
        shop.ItemUpdated.subscribe(this, &ShopEventLog::on_item);
        shop.AnyChange.subscribe(this, &ShopEventLog::on_any);
    }
    void on_selection(const std::string& id) { seen.push_back("SelectionChanged(" + id + ")"); }
    void on_item(const ShopItemRef& item) { seen.push_back("ItemUpdated(" + item->id + ")"); }
    void on_any() { seen.push_back("AnyChange"); }
    /// What was seen since the last call.
    std::vector<std::string> take() { return std::exchange(seen, {}); }
};

inline ShopItem item(std::string id, ShopSection section, int required) {
    ShopItem i;
    i.id = std::move(id);
    i.icon = "OpenHands/0";
    i.section = section;
    i.requiredAds = required;
    return i;
}

/// "0" free; quick_1 (one video); epic_1 (two); hand_3 (calendar only).
inline std::vector<ShopItem> small_catalogue() {
    return {item("0", ShopSection::Free, 0), item("quick_1", ShopSection::Quick, 1),
            item("epic_1", ShopSection::Epic, 2), item("hand_3", ShopSection::DailyReward, 0)};
}

class ShopWorld : public FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        platform::HouseAdOptions options;
        options.settings.rewarded = {true, 1.0, 3.0, 1.0, 1000};
        network = platform::HouseAdNetwork::install(rt, options);
        ads = &object("AdsManager").add_component<adsManager>();
        ads->isDataFetched = true;
        ads->isRewardedEnabled = true;
        engine::GameObject& menu_object = object("Menu");
        menu_object.set_active(false);
        menu = &menu_object.add_component<MainMenu>();
        click = &click_source(menu_object);
        menu->ButtonClickSound = click;
        menu_object.set_active(true);
        keys::Sound.set(1);  // the menu's start reads it
        MainMenu::Sound = true;
        log = &object("EventLog").add_component<ShopEventLog>();
        popup = &object("VideoNotAvailable");
        popup->transform().set_local_scale({0, 0, 1});
        popup->set_active(false);
    }

    /// The model, created (Awake) with `catalogue`; the log hears its start-up events.
    ShopManager& create_shop(std::vector<ShopItem> catalogue = small_catalogue()) {
        engine::GameObject& o = object("ShopManager");
        o.set_active(false);
        ShopManager& shop = o.add_component<ShopManager>();
        for (auto& i : catalogue) shop.items.push_back(std::make_shared<ShopItem>(i));
        shop.MainScript = menu;
        shop.VideoNotAvaiable = popup;
        log->listen(shop);
        o.set_active(true);
        return shop;
    }

    /// The analytics events sent so far, less the menu's own screen event.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (auto& name : events())
            if (name != "main_menu_screen") out.push_back(name);
        return out;
    }
    void claim(const std::vector<std::string>& ids) { save_claimed_hands(ids); }
    std::optional<std::string> stored_selection() const {
        if (!keys::ShopSelectedItemId.exists()) return std::nullopt;
        return keys::ShopSelectedItemId.get();
    }
    std::optional<int> stored_ads(const std::string& id) const {
        if (!keys::ShopItemAds(id).exists()) return std::nullopt;
        return keys::ShopItemAds(id).get();
    }
    /// Whether the click sounded since the last call.
    bool clicked() {
        const bool playing = click->isPlaying();
        click->Stop();
        return playing;
    }
    void run_real_seconds(double seconds) { engine_test::run_real_seconds(rt, seconds, kDt); }
    void load_video() {
        ads->RequestRewardedVideoAd();
        run_real_seconds(1.05);
        ASSERT_TRUE(ads->CanShowRewardedAd());
    }

    std::shared_ptr<platform::HouseAdNetwork> network;
    adsManager* ads = nullptr;
    MainMenu* menu = nullptr;
    engine::AudioSource* click = nullptr;
    ShopEventLog* log = nullptr;
    engine::GameObject* popup = nullptr;
};

}  // namespace game::test
