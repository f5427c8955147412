// The stored week: its exact text, what a reader makes of damaged texts, and the weeks the
// generator makes from the hands still free.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calendar/weekly_rewards.hpp"
#include "engine/core/random.hpp"

namespace game {
namespace {

using Ids = std::vector<std::string>;

// Ten ids, so the claimed lists used below can leave ten, four, three or no free hands.
const Ids kCatalogue{"hand_1", "hand_2", "hand_3", "hand_4", "hand_5",
                     "hand_6", "hand_7", "hand_8", "hand_9", "hand_10"};

/// "H:hand_3" for a hand, "h2" for two hints, "h2+2" with two extra hints, "H:hand_3+h2".
std::string describe(const DailyReward& r) {
    // isBonusHand and bonusHandId leave no mark in this text, so a comparison made through it
    // cannot notice a change in them.
    std::string out;
    if (r.isHand) out += "H:" + r.handId;
    // The plus joins two parts, so a day with hints alone starts without one: "h1", but
    // "H:hand_3+h2" when a hand comes first.
    if (r.isHint) out += std::string(out.empty() ? "" : "+") + "h" + std::to_string(r.hintCount);
    if (r.isBonusHint) out += "+" + std::to_string(r.bonusHintCount);
    return out;
}

TEST(WeeklyRewards, WrittenWithoutSpacesWithTheMembersInTheirOrder) {
    // The values go by position: day, isHand, handId, isHint, hintCount, isBonusHand, bonusHandId,
    // isBonusHint, bonusHintCount. Moving a member of DailyReward would change their meaning here.
    DailyReward a{1, false, "", true, 1, false, "", false, 0};
    DailyReward b{7, true, "hand_4", true, 2, false, "", true, 3};
    // The whole text is compared, so false flags, empty ids and zero counts must be written out
    // too, not left away.
    EXPECT_EQ(weekly_rewards_json({a, b}),
              R"({"rewards":[{"day":1,"isHand":false,"handId":"","isHint":true,"hintCount":1,)"
              R"("isBonusHand":false,"bonusHandId":"","isBonusHint":false,"bonusHintCount":0},)"
              R"({"day":7,"isHand":true,"handId":"hand_4","isHint":true,"hintCount":2,)"
              R"("isBonusHand":false,"bonusHandId":"","isBonusHint":true,"bonusHintCount":3}]})");
    // A generated week must survive writing and reading unchanged; the fixed seed gives the same
    // week on each run.
    engine::Random random(3);
    const auto week = generate_week(kCatalogue, {}, random);
    const WeeklyRewardsRead back = parse_weekly_rewards(weekly_rewards_json(week));
    EXPECT_FALSE(back.unreadable);
    EXPECT_EQ(back.rewards, week);
}

TEST(WeeklyRewards, ADamagedWeekIsRefusedWithItsReasonAndMissingMembersReadAsDefaults) {
    const std::string day = R"({"day":1})";
    // Seven copies of day 1 are still a readable week: the reader insists on seven entries but not
    // on their numbers running from 1 to 7.
    const std::string seven =
        "[" + day + "," + day + "," + day + "," + day + "," + day + "," + day + "," + day + "]";
    // The {} entries bring the damaged weeks up to seven days, so the count check passes and the
    // member check is what refuses them. 4294967296 is 2^32, which would turn into 0 if it were
    // simply cut to 32 bits.
    const struct {
        std::string text;
        const char* reason;  // empty: readable
    } cases[] = {
        {R"({"rewards":)" + seven + "}", ""},
        {"", "not JSON"},
        {R"({"rewards":[)", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {"{}", "no \"rewards\" array"},
        {R"({"rewards":{}})", "no \"rewards\" array"},
        {R"({"rewards":[{"day":1}]})", "holds 1 days, not 7"},
        {R"({"rewards":[1,2,3,4,5,6,7]})", "a day is not a JSON object"},
        {R"({"rewards":[{"day":"1"},{},{},{},{},{},{}]})",
         "\"day\" of a day is not a 32-bit integer"},
        {R"({"rewards":[{"isHand":1},{},{},{},{},{},{}]})",
         "\"isHand\" of a day is not true or false"},
        {R"({"rewards":[{"handId":7},{},{},{},{},{},{}]})", "\"handId\" of a day is not a string"},
        {R"({"rewards":[{"hintCount":4294967296},{},{},{},{},{},{}]})",
         "\"hintCount\" of a day is not a 32-bit integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const WeeklyRewardsRead read = parse_weekly_rewards(c.text);
        // The first character of an empty reason is the terminator, so "" stands for a readable
        // week.
        EXPECT_EQ(read.unreadable, *c.reason != '\0');
        if (read.unreadable) {
            EXPECT_NE(read.reason.find(c.reason), std::string::npos) << read.reason;
            // One bad day refuses the whole week; the days that could be read are not handed out.
            EXPECT_TRUE(read.rewards.empty());
        } else {
            // Stops here on a wrong size, since the next line indexes the first day.
            ASSERT_EQ(read.rewards.size(), 7u);
            EXPECT_EQ(read.rewards[0], (DailyReward{1, false, "", false, 0, false, "", false, 0}));
        }
    }
}

TEST(WeeklyRewards, TheWeekFollowsTheHandsLeft) {
    // Days 2, 4, 6 and 7 can hold a hand. Six claimed of ten leave four, just enough for all of
    // them; seven claimed leave three, so day 7 turns into two hints with two extra.
    const struct {
        Ids claimed;
        const char* pattern;  // day by day; "H" a drawn hand
    } cases[] = {
        {{}, "h1 H h2 H h2 H H+h2"},
        {{"hand_1", "hand_2", "hand_3", "hand_4", "hand_5", "hand_6"}, "h1 H h2 H h2 H H+h2"},
        {{"hand_1", "hand_2", "hand_3", "hand_4", "hand_5", "hand_6", "hand_7"},
         "h1 H h2 H h2 H h2+2"},
        {kCatalogue, "h1 h2 h2 h2 h2 h2 h2+2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Each case starts from the same seed, so its week does not depend on the cases run before
        // it.
        engine::Random random(11);
        const auto week = generate_week(kCatalogue, c.claimed, random);
        ASSERT_EQ(week.size(), 7u);
        std::string pattern;
        Ids drawn;
        for (std::size_t i = 0; i < week.size(); ++i) {
            EXPECT_EQ(week[i].day, static_cast<int>(i) + 1);
            std::string d = describe(week[i]);
            if (week[i].isHand) {
                drawn.push_back(week[i].handId);
                // Cuts "H:" and the id, 2 + 6 = 8 characters for hand_3, so "H:hand_3+h2" becomes
                // "H+h2" whichever hand was drawn.
                d.replace(0, 2 + week[i].handId.size(), "H");
            }
            pattern += (pattern.empty() ? "" : " ") + d;
        }
        EXPECT_EQ(pattern, c.pattern);
        for (const auto& id : drawn)
            EXPECT_EQ(std::count(c.claimed.begin(), c.claimed.end(), id), 0) << id;
        Ids unique = drawn;
        std::sort(unique.begin(), unique.end());
        // std::unique only finds equal neighbours, which is why the copy is sorted first; it
        // returns the end when no hand was drawn twice.
        EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end());
    }
}

TEST(WeeklyRewards, TheHandsAreDrawnInRandomOrder) {
    // With three hands left every order of them can come out; a draw that kept the catalogue's
    // order would only ever give one.
    const Ids claimed(kCatalogue.begin(), kCatalogue.begin() + 7);
    std::vector<Ids> orders;
    // Three hands have 3! = 6 orders. If they are equally likely, 60 draws miss a given one with a
    // chance of (5/6)^60, about 0.00002, and the fixed seeds make the outcome repeatable.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        engine::Random random(seed);
        const auto week = generate_week(kCatalogue, claimed, random);
        // Indexes 1, 3 and 5 are days 2, 4 and 6, which get the hands when only three are left.
        Ids order{week[1].handId, week[3].handId, week[5].handId};
        if (std::find(orders.begin(), orders.end(), order) == orders.end()) orders.push_back(order);
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST(WeeklyRewards, FreeHandsKeepTheCatalogueOrderOnceEach) {
    // hand_2 before hand_1 shows that nothing is sorted, and the second hand_2 is dropped in
    // favour of the first.
    EXPECT_EQ(free_hands({"hand_2", "hand_1", "hand_2", "hand_3"}, {"hand_3", "hand_3"}),
              (Ids{"hand_2", "hand_1"}));
}

}  // namespace
}  // namespace game
