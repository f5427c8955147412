#pragma once
// A calendar built in code on a calendar clock that the test steps: seven cards (the seventh with
// two slots), the claim and video buttons with their labels, both countdowns, the red dot, the
// reward panel and its animator, and the house ad network for next-day videos. Frames run with
// no time passing, so the calendar reads exactly the start plus the steps; run_seconds lets game
// and real time pass where a test needs them (the panel lock, a video).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/claim_time_culture.hpp"
#include "calendar/daily_reward_manager.hpp"
#include "calendar/reward_card_ui.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/calendar_clock.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/real_clock_steps.hpp"
#include "engine/render/resources.hpp"
#include "engine/render/text.hpp"
#include "engine/store/prefs.hpp"
#include "engine/ui/animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "platform/analytics.hpp"
#include "platform/house_ads.hpp"
#include "runtime_setup.hpp"
#include "services/ads_manager.hpp"

namespace game::test {

inline constexpr std::int64_t kCalendarStart = 1798106400;  // 2026-12-24T10:00:00Z

struct CardParts {
    RewardCardUI* card = nullptr;
    engine::Image* icon1 = nullptr;
    engine::Text* text1 = nullptr;
    engine::Image* bg1 = nullptr;
    engine::Image* banner1 = nullptr;
    engine::GameObject* tick1 = nullptr;
    engine::GameObject* flare1 = nullptr;
    engine::Image* icon2 = nullptr;
    engine::Text* text2 = nullptr;
    engine::GameObject* tick2 = nullptr;
};

/// Builds a card on a new child of `parent`; `two_slots` adds the second picture, text and tick.
inline CardParts make_card(engine::GameObject& parent, const std::string& name, bool two_slots) {
    CardParts p;
    engine::GameObject& o = parent.create_child(name);
    p.card = &o.add_component<RewardCardUI>();
    p.icon1 = &o.create_child("Icon1").add_component<engine::Image>();
    p.text1 = &o.create_child("Text1").add_component<engine::Text>();
    p.bg1 = &o.create_child("Bg1").add_component<engine::Image>();
    p.banner1 = &o.create_child("Banner1").add_component<engine::Image>();
    p.tick1 = &o.create_child("Tick1");
    p.tick1->set_active(false);
    p.flare1 = &o.create_child("Flare1");
    p.flare1->set_active(false);
    p.card->iconImage1 = p.icon1;
    p.card->rewardTxt1 = p.text1;
    p.card->BgImage1 = p.bg1;
    p.card->Banner1 = p.banner1;
    p.card->Tick1 = p.tick1;
    p.card->Flare1 = p.flare1;
    p.card->ClaimedColor = {0.5f, 0.5f, 0.5f, 1};
    p.card->BannerColor = {0.3f, 0.3f, 0.3f, 1};
    p.card->BannerDefColor = {0.6f, 0.4f, 0.9f, 1};
    if (two_slots) {
        p.icon2 = &o.create_child("Icon2").add_component<engine::Image>();
        p.text2 = &o.create_child("Text2").add_component<engine::Text>();
        p.tick2 = &o.create_child("Tick2");
        p.tick2->set_active(false);
        p.card->iconImage2 = p.icon2;
        p.card->rewardTxt2 = p.text2;
        p.card->Tick2 = p.tick2;
    }
    return p;
}

class CalendarRig : public ::testing::Test {
  protected:
    mutable engine::Runtime rt{23};  // the store is read from const views
    std::shared_ptr<platform::HouseAdNetwork> network;
    adsManager* ads = nullptr;
    engine::GameObject* root = nullptr;
    DailyRewardManager* daily = nullptr;
    std::vector<CardParts> cards;
    engine::Button* claim = nullptr;
    engine::Text* claim_label = nullptr;
    engine::Button* video = nullptr;
    engine::Text* timer = nullptr;
    engine::Text* menu_timer = nullptr;
    engine::GameObject* red_dot = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Animator* animator = nullptr;
    engine::Animation* claim_anim = nullptr;
    engine::Image* panel_icon = nullptr;
    engine::Image* seven_a = nullptr;
    engine::Image* seven_b = nullptr;
    engine::Text* amount = nullptr;
    engine::GameObject* popup = nullptr;
    engine::AudioSource* sound = nullptr;
    std::string previous_root_;
    std::vector<std::function<void(engine::Input&)>> pending_input_;

    void SetUp() override {
        previous_root_ = engine::Resources::root();
        engine::Resources::set_root(std::string(GRABLINE_CONTENT_DIR) + "/resources");
        ClaimTimeCulture::set_current(ClaimTimeCulture::invariant());
        std::string error;
        ASSERT_TRUE(setup_runtime(rt, {}, error)) << error;
        engine::CalendarClock::install(rt, kCalendarStart);
        platform::HouseAdOptions options;
        options.settings.rewarded = {true, 1.0, 3.0, 1.0, 1000};
        options.headless = true;
        network = platform::HouseAdNetwork::install(rt, options);
        rt.hooks().input.add([this](engine::Runtime& r) {
            auto events = std::move(pending_input_);
            pending_input_.clear();
            for (auto& event : events) event(r.input());
        });
        rt.activate_scene(std::make_unique<engine::Scene>("MainMenu", 1));
        ads = &rt.scenes().active()->create_object("AdsManager").add_component<adsManager>();
    }

    void TearDown() override {
        engine::Resources::set_root(previous_root_);
        ClaimTimeCulture::set_current(ClaimTimeCulture::invariant());
    }

    /// Builds the calendar; its first frame runs with the next frame().
    void open_menu() {
        root = &rt.scenes().active()->create_object("DailyReward");
        for (int i = 0; i < 7; ++i)
            cards.push_back(make_card(*root, "Day" + std::to_string(i + 1), i == 6));
        engine::GameObject& c = root->create_child("Claim");
        claim = &c.add_component<engine::Button>();
        claim_anim = &c.add_component<engine::Animation>();
        claim_label = &c.create_child("Label").add_component<engine::Text>();
        engine::GameObject& v = root->create_child("Video");
        video = &v.add_component<engine::Button>();
        timer = &root->create_child("Timer").add_component<engine::Text>();
        menu_timer = &root->create_child("MenuTimer").add_component<engine::Text>();
        red_dot = &root->create_child("RedDot");
        red_dot->set_active(false);
        panel = &root->create_child("RewardPanel");
        panel->set_active(false);
        engine::GameObject& card = panel->create_child("Card");
        animator = &card.add_component<engine::Animator>();
        panel_icon = &card.create_child("Icon").add_component<engine::Image>();
        seven_a = &card.create_child("SevenA").add_component<engine::Image>();
        seven_b = &card.create_child("SevenB").add_component<engine::Image>();
        amount = &card.create_child("Amount").add_component<engine::Text>();
        popup = &root->create_child("VideoNotAvailable");
        popup->set_active(false);
        popup->transform().set_local_scale({0, 0, 0});

        sound = &root->create_child("Achievement").add_component<engine::AudioSource>();
        sound->clipPath = "Sounds/achievement";
        sound->set_clip(engine::Resources::LoadAudioClip("Sounds/achievement"));

        daily = &root->add_component<DailyRewardManager>();
        daily->AchievementSound = sound;
        for (const auto& p : cards) daily->rewardCards.push_back(p.card);
        daily->claimButton = claim;
        daily->ClaimTxt = claim_label;
        daily->VideoButton = video;
        video->onClick.add([this] { daily->UnlockNextDayWithRv(); });
        daily->timerText = timer;
        daily->menuTimerText = menu_timer;
        for (int i = 1; i <= 10; ++i) {
            const std::string id = "hand_" + std::to_string(i);
            daily->handIcons.push_back({id, "OpenHands/" + id});
        }
        daily->HintIcon = "UI/daily_hint";
        daily->RedDot = red_dot;
        daily->CardRewardPanel = panel;
        daily->DailyRewardAnimator = animator;
        daily->ClaimBtnAnim = claim_anim;
        daily->CarRewardIcon = panel_icon;
        daily->SevenDayicon1 = seven_a;
        daily->SevenDayicon2 = seven_b;
        daily->RewardAmount = amount;
        daily->VideoNotAvaiable = popup;
    }

    /// Leaves the menu (nothing happens when it is not open).
    void close_menu() {
        if (!root) return;
        engine::destroy(*root);
        frame();
        root = nullptr;
        cards.clear();
    }
    /// Leaves the menu and loads it again: a new calendar on the same store.
    void reopen_menu() {
        close_menu();
        open_menu();
        frame();
    }

    void frame() { rt.run_frame(0); }
    /// Moves the calendar as a script's clock step does ("+24h", "-1h"), then runs a frame.
    void clock(const std::string& step) {
        std::string why;
        const auto seconds = engine::CalendarClock::parse_step(step, &why);
        ASSERT_TRUE(seconds) << why;
        engine::step_calendar(*seconds);
        frame();
    }
    void run_seconds(double seconds) { engine_test::run_real_seconds(rt, seconds, 1.0f / 60.0f); }
    /// Presses a button as a player would: nothing happens unless it is shown and interactable.
    void press(engine::Button& button) {
        if (button.is_active_and_enabled() && button.interactable) button.Click();
        frame();
    }
    /// A tap anywhere: the pointer goes down in one frame and up in the next.
    void tap() {
        pending_input_.push_back([](engine::Input& in) { in.pointer_down({10, 10}); });
        frame();
        pending_input_.push_back([](engine::Input& in) { in.pointer_up({10, 10}); });
        frame();
    }

    int day() const { return rt.prefs().GetInt("currentRewardDay", 0); }
    int hints() const { return rt.prefs().GetInt("hintBoostCount", 1); }
    std::string stored(const std::string& key) const { return rt.prefs().GetString(key, "-"); }
    std::string claimed_hands() const { return stored("claimedHands"); }
    bool shown(const engine::Component* c) const {
        return c && c->game_object().active_in_hierarchy();
    }
    /// One letter per card: "x" claimed (ticked), "*" glowing, "." neither, "?" both.
    std::string cards_view() const {
        std::string out;
        for (const auto& p : cards) {
            const bool ticked = p.tick1->active_self(), glowing = p.flare1->active_self();
            out += ticked && glowing ? '?' : ticked ? 'x' : glowing ? '*' : '.';
        }
        return out;
    }
    /// What the claim area shows: "Claim", "Claimed (locked)", "video", or "none".
    std::string buttons_view() const {
        const bool c = shown(claim), v = shown(video);
        if (c && v) return "both";
        if (v) return "video";
        if (!c) return "none";
        return claim_label->text + (claim->interactable ? "" : " (locked)");
    }
    std::string menu_view() const {
        return menu_timer->text + (red_dot->active_self() ? " +dot" : "");
    }
    std::string timer_view() const { return shown(timer) ? timer->text : "-"; }
    std::vector<std::string> event_names() const {
        return platform::Analytics::local()->event_names();
    }
};

}  // namespace game::test
