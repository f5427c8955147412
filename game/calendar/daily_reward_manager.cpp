/*
 * Runs the calendar from the store: each frame the timer compares the last claim time with the
 * clock and writes a countdown, offers the claim or breaks the streak. A claim, from the button or
 * from the ad manager's hand-off, takes one path that tests eligibility, fills the panel from the
 * day's card, gives the reward, stores the new time and day, then redraws. The redraw needs that
 * order because it runs the eligibility test again. That test is more than a query: it uses up the
 * video pass and can start the week over.
 */
#include "calendar/daily_reward_manager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "calendar/claim_time_culture.hpp"
#include "calendar/sprite_shown.hpp"
#include "calendar/weekly_rewards.hpp"
#include "collection/claimed_hands.hpp"
#include "collection/stored_text_guard.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/calendar_clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/resources.hpp"
#include "engine/ui/animation.hpp"
#include "flow/saturating.hpp"
#include "flow/stored_keys.hpp"
#include "platform/analytics.hpp"
#include "services/ads_manager.hpp"

namespace game {

engine::Ref<DailyRewardManager> DailyRewardManager::Instance;

namespace {

// 172800 seconds. With the 24-hour wait this leaves a claim open from 86400 up to, but not
// including, 172800 seconds after the last one.
constexpr double kStreakSeconds = 2 * DailyRewardManager::kDaySeconds;
// Below this horizontal scale the not-available popup is not showing (its animation grows it).
constexpr float kPopupShowingScale = 0.1f;

// This helper and the next two skip an empty reference, so a panel that lacks a part still runs
// the claim rules.
void show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->set_active(shown);
}

template <typename C>
void show_owner(const engine::Ref<C>& component, bool shown) {
    if (component) component->game_object().set_active(shown);
}

void say(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

double now_seconds() {
    return engine::calendar_now();
}

/// An image of the reward panel showing `sprite` at its native size.
void show_picture(const engine::Ref<engine::Image>& image, const engine::SpriteRef& sprite) {
    if (!image) return;
    // The sprite goes in before the resize, since the native size is that of the sprite being
    // shown.
    show_sprite(*image, sprite);
    image->set_native_size();
}

}  // namespace

// The strings are the names the members are registered under, so renaming a member leaves its
// entry as it was. The four key entries read their text from the stored key itself, which keeps
// its spelling in one place.
void DailyRewardManager::describe(engine::TypeBuilder<DailyRewardManager>& t) {
    t.setting("rewardCards", &DailyRewardManager::rewardCards)
        .setting("claimButton", &DailyRewardManager::claimButton)
        .setting("ClaimTxt", &DailyRewardManager::ClaimTxt)
        .setting("VideoButton", &DailyRewardManager::VideoButton)
        .setting("timerText", &DailyRewardManager::timerText)
        .setting("menuTimerText", &DailyRewardManager::menuTimerText)
        .setting("handIcons", &DailyRewardManager::handIcons)
        .setting("HintIcon", &DailyRewardManager::HintIcon)
        .setting("RedDot", &DailyRewardManager::RedDot)
        .setting("AchievementSound", &DailyRewardManager::AchievementSound)
        .setting("allHandIds", &DailyRewardManager::allHandIds)
        .state("claimedHandIds", &DailyRewardManager::claimedHandIds)
        .state("currentWeekRewards", &DailyRewardManager::currentWeekRewards)
        .state("isRV", &DailyRewardManager::isRV)
        .setting("CardRewardPanel", &DailyRewardManager::CardRewardPanel)
        .setting("DailyRewardAnimator", &DailyRewardManager::DailyRewardAnimator)
        .setting("ClaimBtnAnim", &DailyRewardManager::ClaimBtnAnim)
        .setting("CarRewardIcon", &DailyRewardManager::CarRewardIcon)
        .setting("SevenDayicon1", &DailyRewardManager::SevenDayicon1)
        .setting("SevenDayicon2", &DailyRewardManager::SevenDayicon2)
        .setting("RewardAmount", &DailyRewardManager::RewardAmount)
        .setting("VideoNotAvaiable", &DailyRewardManager::VideoNotAvaiable)
        .state("ClosePanel", &DailyRewardManager::ClosePanel)
        .static_field("Instance", &DailyRewardManager::Instance)
        .static_field("LAST_CLAIMED_TIME_KEY",
                      [] { return std::string(keys::LastClaimedTime.name); })
        .static_field("CURRENT_DAY_KEY", [] { return std::string(keys::CurrentRewardDay.name); })
        .static_field("WEEKLY_REWARDS_KEY", [] { return std::string(keys::WeeklyRewards.name); })
        .static_field("CLAIMED_HANDS_KEY", [] { return std::string(keys::ClaimedHands.name); })
        .operation("ClaimReward", &DailyRewardManager::ClaimReward)
        .operation("UnlockNextDayWithRv", &DailyRewardManager::UnlockNextDayWithRv)
        .operation("ClaimWithVideo", &DailyRewardManager::ClaimWithVideo)
        .operation("PlayAchieveSound", &DailyRewardManager::PlayAchieveSound)
        .operation("ShowVideoNotAvailable", &DailyRewardManager::ShowVideoNotAvailable)
        .operation("SendLogs", &DailyRewardManager::SendLogs);
}

// ---- lifecycle ---------------------------------------------------------------------------------

void DailyRewardManager::Awake() {
    // The first calendar to wake registers itself. A second one destroys its own game object and
    // returns before it can touch the ad manager's receiver.
    if (!Instance) {
        Instance = engine::Ref<DailyRewardManager>(this);
    } else if (Instance.get() != this) {
        engine::destroy(game_object());
        return;
    }
    // The callback looks up Instance when it is called and captures no pointer, so a video that
    // ends after the calendar is gone does nothing.
    adsManager::DailyRewardReceiver = [] {
        if (Instance) Instance->ClaimWithVideo();
    };
}

void DailyRewardManager::OnDestroy() {
    // A duplicate turned away in Awake is destroyed too, and must not clear the registration of
    // the calendar that stays.
    if (Instance.get() != this) return;
    Instance = {};
    adsManager::DailyRewardReceiver = nullptr;
}

void DailyRewardManager::Start() {
    if (!HintIcon.empty()) hint_sprite_ = engine::Resources::LoadSprite(HintIcon);
    // The order matters: a new week is generated from the claimed hands, and the first draw needs
    // the week and the hint sprite.
    LoadClaimedHands();
    LoadWeeklyRewards();
    UpdateUI();
    if (claimButton) {
        // The listener holds a reference and tests it on each click, because the button may
        // outlive this component.
        engine::Ref<DailyRewardManager> self(this);
        claimButton->onClick.add([self] {
            if (self) self->ClaimReward();
        });
    }
}

void DailyRewardManager::Update() {
    UpdateTimer();
    // The timer has already run in this frame. The tap counts only while the panel is open and its
    // lock is over, so the tap that made the claim does not close the panel at once.
    if (engine::input().pointer_went_down() && CardRewardPanel && CardRewardPanel->active_self() &&
        !ClosePanel) {
        CardRewardPanel->set_active(false);
        if (DailyRewardAnimator) DailyRewardAnimator->SetTrigger("PlayDefault");
    }
}

// ---- stored values -----------------------------------------------------------------------------

std::optional<std::int64_t> DailyRewardManager::last_claim_time() const {
    const std::string* text = keys::LastClaimedTime.find();
    if (!text) {
        // Stored under another kind than text: unreadable too.
        if (keys::LastClaimedTime.exists())
            report_unreadable(keys::LastClaimedTime.name, "", "not a text");
        return std::nullopt;
    }
    const ClaimTimeCulture& culture = ClaimTimeCulture::current();
    // A failed parse is remembered like a good one, so an unreadable text is parsed and reported
    // when first met and not again on each frame.
    if (parsed_claim_culture_ == &culture && *text == parsed_claim_text_) return parsed_claim_time_;
    parsed_claim_text_ = *text;
    parsed_claim_time_ = culture.parse(*text);
    parsed_claim_culture_ = &culture;
    if (!parsed_claim_time_)
        report_unreadable(keys::LastClaimedTime.name, *text,
                          "not a date and time of the " + culture.name() + " culture");
    return parsed_claim_time_;
}

void DailyRewardManager::store_claim_time(std::int64_t seconds) {
    // A stored time that cannot be read is handed over for keeping before the next line overwrites
    // it.
    if (keys::LastClaimedTime.exists() && !last_claim_time())
        keep_unreadable_once(keys::LastClaimedTime.name, keys::LastClaimedTime.get());
    keys::LastClaimedTime.set(ClaimTimeCulture::current().format(seconds));
}

void DailyRewardManager::LoadClaimedHands() {
    claimedHandIds = load_claimed_hands().ids;
}

void DailyRewardManager::SaveClaimedHands() {
    save_claimed_hands(claimedHandIds);
}

// Replaces the stored week with the one in memory. An old text that does not parse is handed over
// for keeping first, as the write would lose it.
void DailyRewardManager::SaveWeeklyRewards() {
    if (keys::WeeklyRewards.exists()) {
        const std::string text = keys::WeeklyRewards.get();
        if (parse_weekly_rewards(text).unreadable)
            keep_unreadable_once(keys::WeeklyRewards.name, text);
    }
    keys::WeeklyRewards.set(weekly_rewards_json(currentWeekRewards));
}

// Takes the stored week when it parses; an absent or unreadable one is replaced by a generated
// week, which is saved at once. A finished week is then renewed if its last claim is a day old.
void DailyRewardManager::LoadWeeklyRewards() {
    bool have_week = false;
    if (keys::WeeklyRewards.exists()) {
        const std::string text = keys::WeeklyRewards.get();
        WeeklyRewardsRead read = parse_weekly_rewards(text);
        if (read.unreadable) {
            report_unreadable(keys::WeeklyRewards.name, text, read.reason);
        } else {
            currentWeekRewards = std::move(read.rewards);
            have_week = true;
        }
    }
    if (!have_week) GenerateNewWeekRewards();

    if (keys::CurrentRewardDay.get() >= kDaysInWeek) {
        // A week finished without a readable claim time counts as finished now.
        const double now = now_seconds();
        const auto claimed = last_claim_time();
        const double last = claimed ? static_cast<double>(*claimed) : now;
        // With day 7 claimed at 09:00, a start at 08:59 the next day keeps the finished week, and
        // one at 09:00 makes a new week and goes back to day 0.
        if (now - last >= kDaySeconds) {
            GenerateNewWeekRewards();
            keys::CurrentRewardDay.set(0);
        }
    }
}

// Saved as soon as it is made, so that the next start reads this same week and does not draw
// another.
void DailyRewardManager::GenerateNewWeekRewards() {
    currentWeekRewards = generate_week(allHandIds, claimedHandIds, engine::random());
    SaveWeeklyRewards();
}

engine::SpriteRef DailyRewardManager::GetHandIcon(const std::string& handId) const {
    // The first entry with the id wins. An id with no entry, such as the empty one of a hint day,
    // gives no sprite, and so does an entry without a path.
    for (const HandIconData& entry : handIcons)
        if (entry.handId == handId)
            return entry.icon.empty() ? nullptr : engine::Resources::LoadSprite(entry.icon);
    return nullptr;
}

// ---- drawing -----------------------------------------------------------------------------------

RewardCardUI* DailyRewardManager::card(int index) const {
    // The negative test comes before the cast, which would turn -1 into a huge index. Day 7,
    // stored for a finished week, is past seven cards and gives null, so callers test the result.
    if (index < 0 || static_cast<std::size_t>(index) >= rewardCards.size()) return nullptr;
    return rewardCards[static_cast<std::size_t>(index)].get();
}

// Draws as many cards as both lists have. Cards with an index below claimed_before are drawn as
// claimed: 3 marks days 1 to 3.
void DailyRewardManager::draw_cards(int claimed_before) {
    for (std::size_t i = 0; i < rewardCards.size() && i < currentWeekRewards.size(); ++i) {
        RewardCardUI* c = rewardCards[i].get();
        if (!c) continue;
        const DailyReward& reward = currentWeekRewards[i];
        c->SetReward(reward, GetHandIcon(reward.handId), hint_sprite_,
                     static_cast<int>(i) < claimed_before);
    }
}

void DailyRewardManager::UpdateUI() {
    const int day = keys::CurrentRewardDay.get();
    draw_cards(day);
    // The current window is used up: the button stays visible as a label that cannot be pressed,
    // and no further video is offered.
    if (keys::IsVideoWatched.get() == 1) {
        // The animation is stopped before the scale is set back to 1, so that a size it left on
        // the button does not stay.
        if (ClaimBtnAnim) ClaimBtnAnim->set_enabled(false);
        if (claimButton) {
            claimButton->game_object().transform().set_local_scale({1, 1, 1});
            claimButton->interactable = false;
        }
        show_owner(claimButton, true);
        show_owner(VideoButton, false);
        say(ClaimTxt, "Claimed");
        return;
    }
    // This test can break the streak, which redraws the cards with none claimed. The cards are
    // therefore drawn before it; drawn after it with the day read above, they would show the old
    // progress.
    const bool eligible = IsEligibleToClaim();
    show_owner(claimButton, eligible);
    // The video button is the counterpart of the claim button: exactly one of them shows, and
    // without a claim button it is the video button.
    const bool claim_shown = claimButton && claimButton->game_object().active_self();
    show_owner(VideoButton, !claim_shown);
    say(ClaimTxt, "Claim");
}

// Called on every frame while a claim is due, so each step must bear repeating. A pending video
// pass is dropped, as the claim no longer needs one.
void DailyRewardManager::offer_claim() {
    keys::IsVideoWatched.set(0);
    say(ClaimTxt, "Claim");
    if (claimButton) claimButton->interactable = true;
    if (ClaimBtnAnim) ClaimBtnAnim->set_enabled(true);
    show_owner(claimButton, true);
    show_owner(VideoButton, false);
    show_owner(timerText, false);
    isRV = false;
    say(menuTimerText, "Claim Now");
}

void DailyRewardManager::ResetUI() {
    keys::IsVideoWatched.set(0);
    // A card keeps its glow through a redraw; after a reset the day it marked is no longer the
    // one to claim, so it would glow on a day of the old streak.
    for (const auto& c : rewardCards) {
        if (!c) continue;
        show(c->Flare1, false);
        show(c->Flare2, false);
    }
    // No card is drawn as claimed, matching the day 0 that OnStreakBroken stores before it calls
    // this.
    draw_cards(0);
    offer_claim();
}

std::string DailyRewardManager::countdown_text(double remaining_seconds) {
    // Rounded down, then split: 3725.9 becomes 3725, that is 3725 / 3600 = 1, 62 % 60 = 2 and 3725
    // % 60 = 5, so "01:02:05". The last part of a second reads "00:00:00" before the claim opens.
    const auto whole = static_cast<std::int64_t>(std::floor(remaining_seconds));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(whole / 3600 % 24),
                  static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60));
    return buffer;
}

void DailyRewardManager::UpdateTimer() {
    const auto last = last_claim_time();
    // Without a readable claim time nothing has to be waited for, so the claim is offered at once.
    if (!last) {
        offer_claim();
        if (RewardCardUI* first = card(0)) first->SetCurrentDayReward();
        show(RedDot, true);
        return;
    }
    const double now = now_seconds();
    if (static_cast<double>(*last) > now) {
        engine::log::error("StreakBroken (time manipulation detected in UpdateTimer)");
        OnStreakBroken();
        show(RedDot, true);
        return;
    }
    const double remaining = static_cast<double>(*last) + kDaySeconds - now;
    // The wait ends at exactly 24 hours, in step with the >= of IsEligibleToClaim. For a claim at
    // 1000, a clock of 87399 leaves 1 second and one of 87400 leaves 0, which falls through to the
    // offer.
    if (remaining > 0) {
        const std::string text = countdown_text(remaining);
        say(timerText, text);
        say(menuTimerText, text);
        return;
    }
    keys::IsVideoWatched.set(0);
    show(RedDot, true);
    // For a finished week the day is 7 and there is no such card, so none is marked.
    if (RewardCardUI* today = card(keys::CurrentRewardDay.get())) today->SetCurrentDayReward();
    offer_claim();
}

bool DailyRewardManager::IsEligibleToClaim() {
    // The pass is used up by the first test that sees it. In a video claim that is the test in
    // ClaimReward; the one in the redraw afterwards finds it cleared and judges by the new claim
    // time.
    if (isRV) {
        isRV = false;
        return true;
    }
    const auto last = last_claim_time();
    if (!last) return true;
    const double now = now_seconds();
    if (static_cast<double>(*last) > now) {
        engine::log::error("StreakBroken (time manipulation detected)");
        OnStreakBroken();
        return true;
    }
    // Must come before the 24-hour test, which a gap of 48 hours would pass as well. At 172799
    // seconds the streak still holds; at 172800 it breaks.
    if (now - static_cast<double>(*last) >= kStreakSeconds) {
        engine::log::error("StreakBroken");
        OnStreakBroken();
        // Still eligible after a break, but for day 1: the stored day is now 0, so a caller must
        // read the day after this test.
        return true;
    }
    return now - static_cast<double>(*last) >= kDaySeconds;
}

// Starts the week over with the same rewards, except that hands on days already claimed are
// replaced, since the player has those. Days not yet reached keep what they had.
void DailyRewardManager::OnStreakBroken() {
    const int day = keys::CurrentRewardDay.get();
    engine::log::error("currentDay{}", day);
    // Read before the day is reset below, and held to the size of the week, so a finished week (7)
    // goes through all seven rewards and not past them.
    const int claimed = std::min(day, static_cast<int>(currentWeekRewards.size()));
    for (int i = 0; i < claimed; ++i) {
        DailyReward& reward = currentWeekRewards[static_cast<std::size_t>(i)];
        if (!reward.isHand) continue;
        const std::vector<std::string> free = free_hands(allHandIds, claimedHandIds);
        // With fewer than four free hands left the day gives two hints instead, which leaves the
        // remaining hands to other days.
        if (free.size() < 4) {
            reward.isHand = false;
            reward.isHint = true;
            reward.hintCount = 2;
        } else {
            reward.handId = free.front();
            claimedHandIds.push_back(free.front());
            SaveClaimedHands();
        }
    }
    SaveWeeklyRewards();
    // The day is stored and saved before ResetUI, so the display is rebuilt on the state that a
    // restart would load.
    keys::CurrentRewardDay.set(0);
    keys::save();
    ResetUI();
}

// ---- claiming ----------------------------------------------------------------------------------

void DailyRewardManager::ClaimReward() {
    // This may reset the week, so the day is read only after it.
    if (!IsEligibleToClaim()) return;
    const int day = keys::CurrentRewardDay.get();
    // A finished week ends here: day 7 is not below a size of 7, and nothing is given or stored.
    if (day < 0 || static_cast<std::size_t>(day) >= currentWeekRewards.size()) return;

    show(CardRewardPanel, true);
    PlayAchieveSound();
    start_sequence(CanClosePanel());
    // Setting the lock after starting the sequence is fine, because the sequence waits before it
    // clears the lock.
    ClosePanel = true;
    show(RedDot, false);

    if (RewardCardUI* shown = card(day)) {
        // Pictures and texts are taken from the day's card as it is drawn now, so the panel shows
        // what the card promised. A missing image or text gives an empty value.
        const auto sprite_of = [](const engine::Ref<engine::Image>& image) {
            return image ? image->sprite() : nullptr;
        };
        const auto text_of = [](const engine::Ref<engine::Text>& text) {
            return text ? text->text : std::string();
        };
        // The index counts from 0, so this is day 7, whose card has two pictures and two texts.
        // The other days use the single picture, and each branch switches off what the other one
        // shows.
        if (day == kDaysInWeek - 1) {
            if (SevenDayicon1) SevenDayicon1->set_enabled(true);
            if (SevenDayicon2) SevenDayicon2->set_enabled(true);
            if (CarRewardIcon) CarRewardIcon->set_enabled(false);
            show_picture(SevenDayicon1, sprite_of(shown->iconImage1));
            show_picture(SevenDayicon2, sprite_of(shown->iconImage2));
            say(RewardAmount, text_of(shown->rewardTxt1) + "   " + text_of(shown->rewardTxt2));
        } else {
            if (SevenDayicon1) SevenDayicon1->set_enabled(false);
            if (SevenDayicon2) SevenDayicon2->set_enabled(false);
            if (CarRewardIcon) CarRewardIcon->set_enabled(true);
            show_picture(CarRewardIcon, sprite_of(shown->iconImage1));
            say(RewardAmount, text_of(shown->rewardTxt1));
        }
    }
    if (DailyRewardAnimator) DailyRewardAnimator->SetTrigger("PlaySecond");

    const DailyReward reward = currentWeekRewards[static_cast<std::size_t>(day)];
    // A count of zero or less adds nothing, and the sum stops at its limit instead of overflowing.
    if (reward.isHint && reward.hintCount > 0)
        keys::HintBoostCount.set(saturating_add(keys::HintBoostCount.get(), reward.hintCount));
    if (reward.isHand) {
        claimedHandIds.push_back(reward.handId);
        keys::NewHandUnlocked.set(1);
        SaveClaimedHands();
    }
    // Reads the stored count again, so both gifts of a day add up: 10 hints with a reward of 2 and
    // a bonus of 3 go to 12, then 15.
    if (reward.isBonusHint && reward.bonusHintCount > 0)
        keys::HintBoostCount.set(saturating_add(keys::HintBoostCount.get(), reward.bonusHintCount));
    if (reward.isBonusHand) {
        keys::NewHandUnlocked.set(1);
        claimedHandIds.push_back(reward.bonusHandId);
        SaveClaimedHands();
    }

    // Rounded down so the stored time is never ahead of the clock. A claim at 100.7 stored as 101
    // would look like a clock set back on the next frame and break the streak.
    store_claim_time(static_cast<std::int64_t>(std::floor(now_seconds())));
    keys::CurrentRewardDay.set(day + 1);
    // After day 7 the window is marked as used, so the redraw shows "Claimed" and offers no video
    // for a day beyond the week.
    if (day >= kDaysInWeek - 1) {
        keys::CurrentRewardDay.set(kDaysInWeek);
        keys::IsVideoWatched.set(1);
    }
    keys::save();
    // Comes after the new time is stored; with the old one the eligibility test inside would offer
    // the claim again.
    UpdateUI();
    show_owner(timerText, true);
    // Comes after the redraw, which sets every card's reward anew.
    if (RewardCardUI* claimed = card(day)) claimed->Claimed();
}

// Ends the panel's lock 1.5 seconds after a claim; from then on the tap test in Update can close
// the panel.
engine::Sequence DailyRewardManager::CanClosePanel() {
    co_await engine::wait_seconds(kPanelLockSeconds);
    ClosePanel = false;
}

void DailyRewardManager::ClaimWithVideo() {
    // Set before the claim so that its redraw ends in "Claimed" with no video button: one video
    // for each claim window. The timer clears it when the next 24 hours are over.
    keys::IsVideoWatched.set(1);
    ClaimReward();
    SendLogs("next_day_reward_claimed");
}

// Asks for the video only when every condition of the ad manager holds, with the null test first
// as the others read through the pointer. Otherwise the notice is shown.
void DailyRewardManager::UnlockNextDayWithRv() {
    adsManager* ads = adsManager::Instance.get();
    if (ads && ads->isDataFetched && ads->isRewardedEnabled && ads->isRewardedVideoAdLoaded &&
        ads->CanShowRewardedAd()) {
        // The pass and the ad manager's flags are set before the video starts, so they are in
        // place when the hand-off reaches ClaimWithVideo. Without the pass its claim would fail
        // the 24-hour test.
        isRV = true;
        ads->isShopReward = false;
        ads->isNextDayDaily = true;
        ads->ShowRewardedVideoAd();
        SendLogs("next_day_reward_with_rv_called");
        return;
    }
    ShowVideoNotAvailable();
}

void DailyRewardManager::ShowVideoNotAvailable() {
    if (!VideoNotAvaiable) return;
    if (VideoNotAvaiable->transform().local_scale().x >= kPopupShowingScale) return;
    // Switched off first because the object may still be active from its last showing, and
    // activating it again would then change nothing.
    VideoNotAvaiable->set_active(false);
    VideoNotAvaiable->set_active(true);
}

void DailyRewardManager::PlayAchieveSound() {
    // The sound counts as on when the setting has never been stored.
    if (keys::Sound.get_or(1) == 1 && AchievementSound) AchievementSound->Play();
}

void DailyRewardManager::SendLogs(const std::string& name) {
    // An exception of the analytics service stops here, so a claim or a video request goes on
    // without its event.
    try {
        platform::Analytics::current().LogEvent(name);
    } catch (const std::exception& e) {
        engine::log::error("Error sending log event: {}", e.what());
    }
}

}  // namespace game
