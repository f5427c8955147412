// The calendar's stored values as another run left them: a streak found broken at the menu's
// load with hands to replace, values that cannot be read, and a culture other than the
// invariant one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/weekly_rewards.hpp"
#include "calendar_rig.hpp"
#include "collection/claimed_hands.hpp"
#include "engine/core/log.hpp"

namespace game::test {
namespace {

using Ids = std::vector<std::string>;

const Ids kCatalogue{"hand_1", "hand_2", "hand_3", "hand_4", "hand_5",
                     "hand_6", "hand_7", "hand_8", "hand_9", "hand_10"};

/// A week with hands on days 2, 4, 6 and 7.
std::vector<DailyReward> week_with_hands(const Ids& hands) {
    std::vector<DailyReward> week;
    for (int d = 1; d <= 7; ++d) {
        DailyReward r;
        r.day = d;
        r.isHint = d == 1 || d == 3 || d == 5 || d == 7;
        r.hintCount = d == 1 ? 1 : r.isHint ? 2 : 0;
        const int hand = d == 2 ? 0 : d == 4 ? 1 : d == 6 ? 2 : d == 7 ? 3 : -1;
        if (hand >= 0) {
            r.isHand = true;
            r.handId = hands[static_cast<std::size_t>(hand)];
        }
        week.push_back(r);
    }
    return week;
}

using CalendarStore = CalendarRig;

TEST_F(CalendarStore, ABrokenStreakGivesTheClaimedHandDaysTheFirstFreeHandsWhileFourAreLeft) {
    const struct {
        int unclaimed;
        const char* day2;  // hand id, or "hints" for two hints
        const char* day4;
        int claimed_after;
    } cases[] = {
        {6, "hand_5", "hand_6", 6},
        {5, "hand_6", "hand_7", 7},
        {4, "hand_7", "hints", 7},
        {3, "hints", "hints", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.unclaimed) + " unclaimed");
        close_menu();  // before the store changes under it
        rt.prefs().DeleteAll();
        // The first hands of the catalogue are owned; days 2 and 4 gave two of them.
        const Ids owned(kCatalogue.begin(), kCatalogue.end() - c.unclaimed);
        save_claimed_hands(owned);
        const auto week = week_with_hands({owned[0], owned[1], "hand_9", "hand_10"});
        rt.prefs().SetString("weeklyRewards", weekly_rewards_json(week));
        rt.prefs().SetInt("currentRewardDay", 4);
        rt.prefs().SetString("lastClaimedTime",
                             ClaimTimeCulture::invariant().format(kCalendarStart - 49 * 3600));
        engine::log::begin_capture();
        open_menu();
        frame();
        const std::string log = engine::log::end_capture();
        EXPECT_NE(log.find("StreakBroken"), std::string::npos) << log;
        EXPECT_NE(log.find("currentDay4"), std::string::npos) << log;

        EXPECT_EQ(day(), 0);
        const auto after = parse_weekly_rewards(stored("weeklyRewards")).rewards;
        ASSERT_EQ(after.size(), 7u);
        const auto shown = [](const DailyReward& r) {
            return r.isHand ? r.handId : r.isHint && r.hintCount == 2 ? "hints" : "?";
        };
        EXPECT_EQ(shown(after[1]), c.day2);
        EXPECT_EQ(shown(after[3]), c.day4);
        EXPECT_EQ(after[5], week[5]) << "days not claimed stay as they were";
        EXPECT_EQ(after[6], week[6]);
        EXPECT_EQ(load_claimed_hands().ids.size(), static_cast<std::size_t>(c.claimed_after));
        EXPECT_EQ(cards_view(), "*......");
        EXPECT_EQ(buttons_view(), "Claim");
    }
}

TEST_F(CalendarStore, AnUnreadableValueReadsAsAbsentOnceAndIsKeptBeforeItIsWrittenOver) {
    const struct {
        const char* key;
        const char* text;
        const char* cards;  // after the first frame
    } cases[] = {
        {"weeklyRewards", "{\"rewards\":[", "*......"},
        {"weeklyRewards", R"({"rewards":[{"day":1}]})", "*......"},
        {"claimedHands", R"({"handIds":"hand_1"})", "*......"},
        {"lastClaimedTime", "2026-12-24T09:00:00Z", "*......"},
        {"lastClaimedTime", "24/12/2026 09:00:00", "*......"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        close_menu();  // before the store changes under it
        rt.prefs().DeleteAll();
        rt.prefs().SetInt("hintBoostCount", 7);
        rt.prefs().SetString(c.key, c.text);
        engine::log::begin_capture();
        open_menu();
        frame();
        frame();
        const std::string log = engine::log::end_capture();
        const std::string line = std::string("Stored \"") + c.key + "\" cannot be read";
        const auto first = log.find(line);
        EXPECT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "one line: " << log;
        EXPECT_EQ(cards_view(), c.cards);
        EXPECT_EQ(buttons_view(), "Claim") << "as if never claimed";
        EXPECT_EQ(hints(), 7) << "hints already counted stay counted";
        const std::string kept = std::string(c.key) + "_unreadable";
        if (std::string(c.key) == "weeklyRewards") {
            // The new week is stored at once: the damaged one was kept first.
            EXPECT_EQ(rt.prefs().GetString(kept, "-"), c.text);
        } else {
            EXPECT_EQ(stored(c.key), c.text) << "a read never writes";
            EXPECT_FALSE(rt.prefs().HasKey(kept));
        }

        press(*claim);
        EXPECT_EQ(day(), 1);
        EXPECT_EQ(hints(), 8);
        EXPECT_TRUE(ClaimTimeCulture::invariant().parse(stored("lastClaimedTime")));
        if (std::string(c.key) == "claimedHands") {
            // Day 1 gives no hand: the list is not written yet, so nothing is kept yet.
            EXPECT_EQ(stored(c.key), c.text);
            EXPECT_FALSE(rt.prefs().HasKey(kept));
            clock("+24h");
            press(*claim);  // day 2, a hand
            EXPECT_EQ(rt.prefs().GetString(kept, "-"), c.text);
            EXPECT_EQ(load_claimed_hands().ids.size(), 1u);
        } else {
            EXPECT_EQ(rt.prefs().GetString(kept, "-"), c.text);
        }
    }
}

TEST_F(CalendarStore, AnotherCultureWritesAndReadsItsOwnClaimTime) {
    ClaimTimeCulture::set_current(*ClaimTimeCulture::find("en-US"));
    open_menu();
    frame();
    press(*claim);
    EXPECT_EQ(stored("lastClaimedTime"), "12/24/2026 10:00:00 AM");
    clock("+13h");
    EXPECT_EQ(timer_view(), "11:00:00") << "read back in the same culture";
    EXPECT_EQ(buttons_view(), "video");

    // The device's language changes: the stored text no longer reads, so a claim waits.
    ClaimTimeCulture::set_current(*ClaimTimeCulture::find("de-DE"));
    engine::log::begin_capture();
    frame();
    EXPECT_NE(engine::log::end_capture().find("de-DE"), std::string::npos);
    EXPECT_EQ(buttons_view(), "Claim");
    press(*claim);
    EXPECT_EQ(day(), 2);
    EXPECT_EQ(stored("lastClaimedTime"), "24.12.2026 23:00:00");
    EXPECT_EQ(stored("lastClaimedTime_unreadable"), "12/24/2026 10:00:00 AM");
}

TEST_F(CalendarStore, TheClaimTimeIsCutToTheWholeSecond) {
    open_menu();
    frame();
    run_seconds(0.9);  // the calendar moves with the run's time
    press(*claim);
    EXPECT_EQ(stored("lastClaimedTime"), "12/24/2026 10:00:00");
}

}  // namespace
}  // namespace game::test
