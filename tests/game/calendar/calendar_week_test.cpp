// The calendar played as clock steps and presses: what the store holds and what the player sees
// after each step of a week, a broken streak, a clock set back, a next-day video and the end of
// a week.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "calendar/weekly_rewards.hpp"
#include "calendar_rig.hpp"
#include "collection/claimed_hands.hpp"
#include "engine/core/log.hpp"
#include "support/allocation_counter.hpp"

namespace game::test {
namespace {

using Ids = std::vector<std::string>;

// Drives the calendar menu through clock steps, button presses and frames, then compares the
// stored preferences with what the buttons, countdowns and cards show. The first test feeds a
// table of Step rows to play(), while the others script their own sequences around menu loads,
// videos, taps or log captures. State passes from step to step through the preferences, so tests
// that wipe them close the menu first. Loops that claim a whole week move the clock 24 hours
// before each press but the first, because day 1 is open from the start.
enum class Press { none, claim, video };

/// One step of a table: the clock step (empty: none), the press, then what is expected.
struct Step {
    const char* clock;
    Press press;
    // Days claimed so far in the current week: 0 before day 1 is taken, 7 once the week is
    // finished.
    int day;
    int hints;
    // Length of the stored claimedHands list. It can grow without a hand day being claimed,
    // because a broken streak also lists the hands it hands out as replacements.
    int hands_won;
    const char* buttons;  // CalendarRig::buttons_view
    const char* timer;    // the panel's countdown, "-" while hidden
    const char* menu;     // the menu's countdown, " +dot" while the red dot shows
    // One character per day: x for a claimed day, * for the day that is open now, and a dot for
    // the rest.
    const char* cards;    // CalendarRig::cards_view
};

class CalendarWeek : public CalendarRig {
  protected:
    // Applies each row in a fixed order, clock step first and press second, so the expected
    // columns describe the state after both. Rows build on each other: one wrong row usually makes
    // the later ones fail too, so read the first failing step number first.
    void play(const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1) + " (" + s.clock + ")");
            if (*s.clock) clock(s.clock);
            if (s.press == Press::claim) press(*claim);
            if (s.press == Press::video) press(*video);
            EXPECT_EQ(day(), s.day);
            EXPECT_EQ(hints(), s.hints);
            // Parsed from the stored text, so a hand counts only once it has been written.
            EXPECT_EQ(parse_claimed_hands(stored("claimedHands")).ids.size(),
                      static_cast<std::size_t>(s.hands_won));
            EXPECT_EQ(buttons_view(), s.buttons);
            EXPECT_EQ(timer_view(), s.timer);
            EXPECT_EQ(menu_view(), s.menu);
            EXPECT_EQ(cards_view(), s.cards);
        }
    }
    // Parses the store anew on each call and returns a copy, so a week taken earlier can be
    // compared with the one stored after a claim.
    std::vector<DailyReward> week() const {
        return parse_weekly_rewards(rt.prefs().GetString("weeklyRewards")).rewards;
    }
    /// The claim time the store should hold for a claim at `seconds_after_start`.
    static std::string claim_time(std::int64_t seconds_after_start) {
        return ClaimTimeCulture::invariant().format(kCalendarStart + seconds_after_start);
    }
};

TEST_F(CalendarWeek, ClaimsOpenEvery24HoursAndTheCountdownShowsWhatIsLeft) {
    open_menu();
    frame();
    // A claim needs 24 full hours. The steps 1s, 20h55m54s and 3h4m4s add up to 23:59:59, so the
    // press in that row changes nothing and one second is left; the next second opens day 2. Right
    // after a claim the countdown reads 00:00:00, not 24:00:00, and one second later 23:59:59. In
    // the last row the hints go from 4 to 5 for day 1, and the hands from 1 to 2 because the break
    // replaces the hand already won on day 2.
    play({
        // first run: a week is generated, day 1 waits
        {"", Press::none, 0, 1, 0, "Claim", "-", "Claim Now +dot", "*......"},
        {"", Press::claim, 1, 2, 0, "video", "00:00:00", "00:00:00", "x......"},
        {"+1s", Press::none, 1, 2, 0, "video", "23:59:59", "23:59:59", "x......"},
        {"+20h55m54s", Press::none, 1, 2, 0, "video", "03:04:05", "03:04:05", "x......"},
        {"+3h4m4s", Press::claim, 1, 2, 0, "video", "00:00:01", "00:00:01", "x......"},
        // exactly 24 hours after the claim
        {"+1s", Press::none, 1, 2, 0, "Claim", "-", "Claim Now +dot", "x*....."},
        {"", Press::claim, 2, 2, 1, "video", "00:00:00", "00:00:00", "xx....."},
        {"+23h", Press::claim, 2, 2, 1, "video", "01:00:00", "01:00:00", "xx....."},
        {"+1h", Press::claim, 3, 4, 1, "video", "00:00:00", "00:00:00", "xxx...."},
        // two days missed: the countdown only sees the 24-hour mark, the press breaks the streak
        {"+48h", Press::none, 3, 4, 1, "Claim", "-", "Claim Now +dot", "xxx*..."},
        {"", Press::claim, 1, 5, 2, "video", "00:00:00", "00:00:00", "x......"},
    });
    // The claims that counted came 24, 48 and 96 hours after the first one, so the stored time is
    // four days past the start. The two early presses left no trace in it.
    EXPECT_EQ(stored("lastClaimedTime"), claim_time(4 * 24 * 3600));
    EXPECT_EQ(rt.prefs().GetInt("NewHandUnlocked", 0), 1);
}

TEST_F(CalendarWeek, AFirstWeekHasFourDifferentHandsOnDaysTwoFourSixAndSeven) {
    open_menu();
    frame();
    const std::vector<DailyReward> w = week();
    ASSERT_EQ(w.size(), 7u);
    std::vector<std::string> hands;
    for (const DailyReward& r : w) {
        SCOPED_TRACE(r.day);
        const bool hand_day = r.day == 2 || r.day == 4 || r.day == 6 || r.day == 7;
        EXPECT_EQ(r.isHand, hand_day);
        EXPECT_EQ(r.isHint, !hand_day || r.day == 7);
        // Expected counts by day: 1 on day 1, 0 on days 2, 4 and 6, and 2 on days 3, 5 and 7. Day
        // 7 is the one day that holds both a hand and hints.
        EXPECT_EQ(r.hintCount, r.day == 1 ? 1 : hand_day && r.day != 7 ? 0 : 2);
        EXPECT_FALSE(r.isBonusHand || r.isBonusHint);
        if (r.isHand) hands.push_back(r.handId);
    }
    std::sort(hands.begin(), hands.end());
    // std::unique drops only neighbouring duplicates, so the list is sorted first; getting end()
    // back means nothing was dropped.
    EXPECT_EQ(std::unique(hands.begin(), hands.end()), hands.end()) << "four different hands";
    for (const auto& id : hands)
        EXPECT_NE(std::find(daily->allHandIds.begin(), daily->allHandIds.end(), id),
                  daily->allHandIds.end());
    // rfind with position 0 can match only at the start, so this is a prefix test. It pins the
    // field names and their order in the stored text while leaving out the hand id of day 2, which
    // the test does not fix.
    EXPECT_EQ(stored("weeklyRewards")
                  .rfind(R"({"rewards":[{"day":1,"isHand":false,"handId":"",)"
                         R"("isHint":true,"hintCount":1,"isBonusHand":false,)"
                         R"("bonusHandId":"","isBonusHint":false,)"
                         R"("bonusHintCount":0},{"day":2,"isHand":true,)",
                         0),
              0u)
        << stored("weeklyRewards");
    // Generating a week must not write a claim time, or day 1 would have to wait for a countdown.
    EXPECT_FALSE(rt.prefs().HasKey("lastClaimedTime"));
}

TEST_F(CalendarWeek, AHandWonIsInTheStoredListAtOnceAndShownOnItsCard) {
    open_menu();
    frame();
    const std::string hand = week()[1].handId;
    EXPECT_EQ(cards[1].text1->text, "HAND");
    ASSERT_TRUE(cards[1].icon1->sprite());
    EXPECT_EQ(cards[1].icon1->sprite()->path(), "OpenHands/" + hand);
    // Set to 0 here so that the 1 read further down must have been written by a later claim.
    rt.prefs().SetInt("NewHandUnlocked", 0);  // the collection has been looked at
    press(*claim);
    clock("+24h");
    // Day 1 gave a hint only, and opening day 2 gives nothing by itself: the list stays empty
    // until the press.
    EXPECT_TRUE(load_claimed_hands().ids.empty());
    press(*claim);
    EXPECT_EQ(load_claimed_hands().ids, std::vector<std::string>{hand}) << "owned at once";
    EXPECT_EQ(stored("claimedHands"), R"({"handIds":[")" + hand + R"("]})");
    EXPECT_EQ(rt.prefs().GetInt("NewHandUnlocked", 0), 1);
    EXPECT_EQ(amount->text, "HAND");
    ASSERT_TRUE(panel_icon->sprite());
    EXPECT_EQ(panel_icon->sprite()->path(), "OpenHands/" + hand);
}

TEST_F(CalendarWeek, AClockSetBackBreaksTheStreakEveryFrameAndTheNextClaimTakesTheNewTime) {
    open_menu();
    frame();
    press(*claim);
    clock("+24h");
    press(*claim);
    ASSERT_EQ(day(), 2);
    const std::string week_before = stored("weeklyRewards");

    engine::log::begin_capture();
    clock("-25h");  // one hour before the last claim
    frame();
    frame();
    const std::string log = engine::log::end_capture();
    std::size_t lines = 0;
    // Restarting at at + 1 steps past the match just counted, so every occurrence is counted once.
    for (std::size_t at = log.find("StreakBroken (time manipulation detected in UpdateTimer)");
         at != std::string::npos;
         at = log.find("StreakBroken (time manipulation detected in UpdateTimer)", at + 1))
        ++lines;
    // One line for each frame: clock() runs one itself and the two frame() calls add the others.
    // The break is reported again each time because the stored claim time still lies ahead of the
    // clock.
    EXPECT_EQ(lines, 3u) << log;
    EXPECT_NE(log.find("currentDay2"), std::string::npos) << log;
    EXPECT_EQ(day(), 0);
    // No card is marked as open, although the Claim button shows and the day is back at 0.
    EXPECT_EQ(cards_view(), ".......");
    EXPECT_EQ(buttons_view(), "Claim");
    EXPECT_EQ(menu_view(), "Claim Now +dot");

    engine::log::begin_capture();
    press(*claim);
    // The closing bracket right after "detected" matters: it keeps this search from matching the
    // UpdateTimer message, so the line must come from the press itself.
    EXPECT_NE(engine::log::end_capture().find("StreakBroken (time manipulation detected)"),
              std::string::npos);
    EXPECT_EQ(day(), 1);
    // The last claim was at +24h and the clock went back 25h, so the new claim is stored at one
    // hour before the start, or -3600 seconds.
    EXPECT_EQ(stored("lastClaimedTime"), claim_time(-3600)) << "the clock as it is now";
    EXPECT_EQ(buttons_view(), "video");
    EXPECT_EQ(week().size(), 7u);
    // Only day 1 is compared, because a break gives other rewards to the hand days already
    // claimed, here day 2.
    EXPECT_EQ(parse_weekly_rewards(week_before).rewards[0], week()[0]) << "the same week";
}

TEST_F(CalendarWeek, TheSeventhClaimFinishesTheWeekUntilAMenuLoadADayLater) {
    open_menu();
    frame();
    for (int d = 0; d < 7; ++d) {
        if (d > 0) clock("+24h");
        press(*claim);
    }
    EXPECT_EQ(day(), 7);
    // The default is 0, so a missing key would fail: the seventh claim has to store the 1.
    EXPECT_EQ(rt.prefs().GetInt("isVideoWatched", 0), 1);
    EXPECT_EQ(buttons_view(), "Claimed (locked)");
    EXPECT_EQ(cards_view(), "xxxxxxx");
    EXPECT_FALSE(claim_anim->enabled());
    const std::string finished = stored("weeklyRewards");

    clock("+23h");
    reopen_menu();
    EXPECT_EQ(day(), 7);
    EXPECT_EQ(stored("weeklyRewards"), finished);
    EXPECT_EQ(cards_view(), "xxxxxxx");
    EXPECT_EQ(buttons_view(), "Claimed (locked)");
    // The seventh claim was 23 hours ago, so a reload inside the first day keeps the finished week
    // and shows the hour that is left.
    EXPECT_EQ(timer_view(), "01:00:00");
    EXPECT_EQ(menu_view(), "01:00:00");

    clock("+2h");
    reopen_menu();
    EXPECT_EQ(day(), 0) << "a new week";
    EXPECT_NE(stored("weeklyRewards"), finished);
    // The default is 1 here, so the 0 must really be stored; a key that was merely absent would
    // fail.
    EXPECT_EQ(rt.prefs().GetInt("isVideoWatched", 1), 0) << "cleared in the first frame";
    EXPECT_EQ(buttons_view(), "Claim");
    EXPECT_EQ(cards_view(), "*......");
    const Ids won = load_claimed_hands().ids;
    for (const DailyReward& r : week()) {
        if (!r.isHand) continue;
        // The new week has to pick its hands from those not yet in the claimed list, which by now
        // holds the four from last week.
        EXPECT_EQ(std::count(won.begin(), won.end(), r.handId), 0)
            << r.handId << " was won last week";
    }
}

TEST_F(CalendarWeek, AWaitingCountdownReadsTheClaimTimeWithoutAllocating) {
    open_menu();
    frame();
    press(*claim);
    // 1.6 seconds outlast the reward panel's lock of 1.5 seconds, so the tap closes it and the
    // frames measured below run with the panel shut.
    run_seconds(1.6);
    tap();
    ASSERT_EQ(buttons_view(), "video");
    frame();  // the countdown's text is settled
    test_support::AllocationCounter allocations;
    // Only the frames between start() and stop() are counted. Creating the menu, claiming and
    // closing the panel may allocate; the waiting countdown, which needs the stored claim time in
    // every frame, may not.
    allocations.start();
    for (int i = 0; i < 60; ++i) frame();
    allocations.stop();
    EXPECT_EQ(allocations.count(), 0) << allocations.first_stacks();
}

TEST_F(CalendarWeek, AFinishedWeekEndsAtAMenuLoadExactlyADayAfterTheSeventhClaim) {
    open_menu();
    frame();
    for (int d = 0; d < 7; ++d) {
        if (d > 0) clock("+24h");
        press(*claim);
    }
    const std::string finished = stored("weeklyRewards");
    clock("+24h");
    // The reload is what ends the week. The same 24 hours with the menu left open keep day 7.
    reopen_menu();
    EXPECT_EQ(day(), 0) << "one whole day is enough";
    EXPECT_NE(stored("weeklyRewards"), finished);
    EXPECT_EQ(buttons_view(), "Claim");
}

TEST_F(CalendarWeek, AFinishedWeekLeftOpenOffersAClaimThatDoesNothingUntil48Hours) {
    open_menu();
    frame();
    for (int d = 0; d < 7; ++d) {
        if (d > 0) clock("+24h");
        press(*claim);
    }
    const int hints_after_week = hints();
    clock("+24h");
    EXPECT_EQ(buttons_view(), "Claim");
    // The button is offered by the 24-hour rule alone, but after day 7 there is no eighth reward,
    // so day and hints stay as they were.
    press(*claim);
    EXPECT_EQ(day(), 7) << "no reward left in the week";
    EXPECT_EQ(hints(), hints_after_week);
    clock("+24h");
    // Now 48 hours after the seventh claim, so the empty press a day earlier must not have renewed
    // the claim time. The break sets the day back before claiming, which is why the result is day
    // 1 with one more hint.
    press(*claim);
    EXPECT_EQ(day(), 1) << "the streak breaks and day 1 of the same week is claimed";
    EXPECT_EQ(hints(), hints_after_week + 1);
}

TEST_F(CalendarWeek, ANextDayVideoClaimsAtOnceAndLocksTheButtonUntilTheCountdownEnds) {
    ads->isDataFetched = true;
    ads->isRewardedEnabled = true;
    // The video needs some run time to load, so the request goes out and 1.1 seconds pass before
    // it is expected to be ready.
    ads->RequestRewardedVideoAd();
    run_seconds(1.1);
    ASSERT_TRUE(ads->CanShowRewardedAd());
    open_menu();
    frame();
    press(*claim);
    ASSERT_EQ(buttons_view(), "video");

    press(*video);
    // These two flags tell the ad manager what the reward is for, so the press has to set one and
    // leave the other clear before the video ends.
    EXPECT_TRUE(ads->isNextDayDaily);
    EXPECT_FALSE(ads->isShopReward);
    // The reward arrives when the video finishes, not in the press, so the test runs frames until
    // the day changes.
    const auto claimed = engine_test::real_seconds_until(
        rt, [&] { return day() == 2; }, 10, 1.0f / 60.0f);
    ASSERT_TRUE(claimed) << "the video's reward claims the next day";
    EXPECT_EQ(rt.prefs().GetInt("isVideoWatched", 0), 1);
    EXPECT_EQ(buttons_view(), "Claimed (locked)");
    EXPECT_EQ(cards_view(), "xx.....");
    EXPECT_FALSE(daily->isRV) << "used by the claim";
    const std::vector<std::string> events = event_names();
    const auto called = std::find(events.begin(), events.end(), "next_day_reward_with_rv_called");
    const auto done = std::find(events.begin(), events.end(), "next_day_reward_claimed");
    // Both events must be found before their order is compared: a missing second event would give
    // end(), which also lies after the first.
    EXPECT_NE(called, events.end());
    EXPECT_NE(done, events.end());
    EXPECT_LT(called, done);

    // The 24 hours run from the video's claim.
    const std::string video_claim = stored("lastClaimedTime");
    const auto at = ClaimTimeCulture::invariant().parse(video_claim);
    ASSERT_TRUE(at);
    EXPECT_GT(*at, kCalendarStart) << "time passed while the video played";
    // Lands inside the last second before the 24-hour mark. The cast drops the fraction of the
    // current time, so that fraction stays on top of 23:59:59 and the clock is still short of the
    // mark; the two seconds added next carry it over.
    engine::step_calendar(*at + 24 * 3600 - 1 - static_cast<std::int64_t>(engine::calendar_now()));
    frame();
    EXPECT_EQ(buttons_view(), "Claimed (locked)");
    clock("+2s");
    EXPECT_EQ(buttons_view(), "Claim");
    EXPECT_EQ(rt.prefs().GetInt("isVideoWatched", 1), 0);
}

TEST_F(CalendarWeek, WithoutAVideoTheNoticeShowsAndNothingIsClaimed) {
    open_menu();
    frame();
    press(*claim);
    press(*video);
    EXPECT_TRUE(popup->active_self());
    EXPECT_FALSE(daily->isRV);
    EXPECT_EQ(day(), 1);
    // While it shows (its animation has grown it), a second press leaves it alone.
    popup->transform().set_local_scale({1, 1, 1});
    popup->set_active(true);
    press(*video);
    EXPECT_EQ(popup->transform().local_scale().x, 1.0f);
}

TEST_F(CalendarWeek, TheRewardPanelIgnoresTapsFor1Point5SecondsThenTheNextTapClosesIt) {
    open_menu();
    frame();
    press(*claim);
    EXPECT_TRUE(panel->active_self());
    EXPECT_TRUE(animator->IsTriggerSet("PlaySecond"));
    EXPECT_EQ(amount->text, "HINT x1");
    run_seconds(1.4);
    tap();
    EXPECT_TRUE(panel->active_self()) << "locked";
    // Despite its name, ClosePanel is true while the panel refuses to close and turns false once a
    // tap may close it.
    EXPECT_TRUE(daily->ClosePanel);
    run_seconds(0.2);
    EXPECT_FALSE(daily->ClosePanel);
    // The end of the lock at 1.5 seconds does not close the panel by itself.
    EXPECT_TRUE(panel->active_self()) << "waits for a tap";
    tap();
    EXPECT_FALSE(panel->active_self());
    EXPECT_TRUE(animator->IsTriggerSet("PlayDefault"));

    // Every claim locks the panel again, not only the first.
    clock("+24h");
    press(*claim);
    ASSERT_EQ(day(), 2);
    EXPECT_TRUE(daily->ClosePanel);
    run_seconds(1.4);
    tap();
    EXPECT_TRUE(panel->active_self()) << "locked after the second claim too";
    run_seconds(0.2);
    tap();
    EXPECT_FALSE(panel->active_self());
}

TEST_F(CalendarWeek, TheSeventhDayFillsBothPicturesOfThePanel) {
    open_menu();
    frame();
    for (int d = 0; d < 7; ++d) {
        if (d > 0) clock("+24h");
        press(*claim);
    }
    // Day 7 holds a hand and hints, so the panel switches from its single picture to the pair, the
    // hand in the first and the hint in the second.
    EXPECT_TRUE(seven_a->enabled());
    EXPECT_TRUE(seven_b->enabled());
    EXPECT_FALSE(panel_icon->enabled());
    EXPECT_EQ(amount->text, "HAND   HINT x2");
    ASSERT_TRUE(seven_a->sprite() && seven_b->sprite());
    EXPECT_EQ(seven_a->sprite()->path(), "OpenHands/" + week()[6].handId);
    EXPECT_EQ(seven_b->sprite()->path(), "UI/daily_hint");
}

TEST_F(CalendarWeek, TheAchievementSoundFollowsTheStoredSoundSwitch) {
    const struct {
        std::optional<int> sound;
        bool heard;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}};
    // An empty optional leaves the key unwritten after the wipe, which shows that an absent switch
    // counts as on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound ? std::to_string(*c.sound) : "absent");
        close_menu();  // before the store changes under it
        rt.prefs().DeleteAll();
        if (c.sound) rt.prefs().SetInt("Sound", *c.sound);
        open_menu();
        frame();
        press(*claim);
        EXPECT_EQ(sound->isPlaying(), c.heard);
    }
}

TEST_F(CalendarWeek, TheAdManagersHookReachesTheLoadedCalendarOnly) {
    // The hook is static, so it has to be empty before a menu is loaded and again after the
    // calendar is destroyed; otherwise the ad manager could call into a calendar that no longer
    // exists.
    EXPECT_FALSE(adsManager::DailyRewardReceiver);
    open_menu();
    frame();
    ASSERT_TRUE(adsManager::DailyRewardReceiver);
    EXPECT_EQ(DailyRewardManager::Instance.get(), daily);
    engine::GameObject& copy = rt.scenes().active()->create_object("SecondCalendar");
    copy.add_component<DailyRewardManager>();
    frame();
    EXPECT_EQ(DailyRewardManager::Instance.get(), daily) << "the first one stays";
    engine::destroy(*root);
    frame();
    // The second calendar does not take over when the first one goes.
    EXPECT_FALSE(DailyRewardManager::Instance);
    EXPECT_FALSE(adsManager::DailyRewardReceiver);
}

TEST_F(CalendarWeek, ANextDayVideoIsAskedForOnlyWhenTheAdManagerCanShowOne) {
    const struct {
        const char* name;
        bool fetched, enabled, load, flag_without_video;
        bool asked;
    } cases[] = {
        // In this order: the first two before any video loads, the last one plays it.
        {"nothing loaded", true, true, false, false, false},
        {"loaded flag without a video", true, true, false, true, false},
        {"configuration not fetched", false, true, true, false, false},
        {"rewarded videos off", true, false, true, false, false},
        {"a video ready", true, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        close_menu();
        rt.prefs().DeleteAll();
        ads->isDataFetched = c.fetched;
        ads->isRewardedEnabled = c.enabled;
        // Both flags start opposite to what a next-day video needs, so the checks below show that
        // a refused press leaves them alone and an accepted one changes both.
        ads->isShopReward = true;  // left by the collection
        ads->isNextDayDaily = false;
        // A video loaded for an earlier row is still there, since the refused rows never play it,
        // so it is requested only when none is ready.
        if (c.load && !ads->CanShowRewardedAd()) {
            ads->RequestRewardedVideoAd();
            run_seconds(1.1);
            // Holds even in the row whose configuration was not fetched, so the refusal there
            // comes from that setting and not from a missing video.
            ASSERT_TRUE(ads->CanShowRewardedAd());
        }
        if (c.flag_without_video) ads->isRewardedVideoAdLoaded = true;
        open_menu();
        frame();
        press(*claim);
        // Taken after the claim, so that only events sent by the video press are counted.
        const std::size_t events_before = event_names().size();
        press(*video);
        EXPECT_EQ(daily->isRV, c.asked);
        EXPECT_EQ(popup->active_self(), !c.asked);
        EXPECT_EQ(ads->isNextDayDaily, c.asked);
        EXPECT_EQ(ads->isShopReward, !c.asked);
        const std::vector<std::string> events = event_names();
        EXPECT_EQ(events.size() - events_before, c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(events.back(), "next_day_reward_with_rv_called");
        }
    }
}

}  // namespace
}  // namespace game::test
