// A player's week of daily rewards through the real program, headless, one run per visit to the
// menu on the same store: days 1 and 2 claimed a day apart, day 3 claimed and day 4 at once by a
// next-day video of the local ad network, day 5, days 6 and 7 in one visit with a clock step
// between, then two days missed with the menu open and the streak found broken at the claim.
// After every visit the stored keys and the state dump say where the week stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"

namespace app_test {
namespace {

const std::string kPanel = "Canvas/SafeArea/DailyRewards/";
const std::string kMenuButton = "Canvas/SafeArea/MainMenuPanel/TopBar/Daily";

nlohmann::json press(int frame, const std::string& path) {
    return {{"frame", frame}, {"press", path}};
}
nlohmann::json clock(int frame, const std::string& step) {
    return {{"frame", frame}, {"clock", step}};
}
/// A tap away from every button: it closes the reward panel once its lock is over.
void tap(nlohmann::json& script, int frame) {
    script.push_back({{"frame", frame}, {"pointer", "down"}, {"screen", {270, 40}}});
    script.push_back({{"frame", frame + 1}, {"pointer", "up"}, {"screen", {270, 40}}});
}

struct Visit {
    nlohmann::json state;
    std::string log;
    std::vector<std::string> events;
};

class DailyWeek : public ::testing::Test {
  protected:
    TempDir dir;
    int visits = 0;

    /// One run of the game on the player's store, starting at `now`.
    Visit visit(const std::string& now, const nlohmann::json& script, int frames,
                const std::string& extra = "--scene MainMenu") {
        const std::string n = std::to_string(++visits);
        write_file(dir.file("script" + n + ".json"), script.dump());
        const RunResult r = run_grabline(
            "--headless " + extra + " --frames " + std::to_string(frames) + " --now " + now +
            " --prefs " + dir.file("prefs.sqlite") + " --input " +
            dir.file("script" + n + ".json") + " --state-out " + dir.file("state" + n + ".json") +
            " --events-out " + dir.file("events" + n + ".jsonl") + " --log " +
            dir.file("log" + n + ".txt"));
        EXPECT_EQ(r.exit_code, 0) << r.output;
        Visit v;
        if (r.exit_code != 0) return v;
        v.state = read_json(dir.file("state" + n + ".json"));
        v.log = read_file(dir.file("log" + n + ".txt"));
        v.events = event_names(dir.file("events" + n + ".jsonl"));
        return v;
    }

    static std::string text(const Visit& v, const std::string& path) {
        return v.state["report"]["Text"][path]["text"].get<std::string>();
    }
    static bool active(const Visit& v, const std::string& path) {
        return v.state["objects"][path]["active"].get<bool>();
    }
    /// "x" for a ticked card, "." for one that is not.
    static std::string ticks(const Visit& v) {
        std::string out;
        for (int d = 1; d <= 7; ++d) {
            const std::string card = kPanel + "Days/Day" + std::to_string(d) + "/";
            out += active(v, card + (d == 7 ? "Tick1" : "Tick")) ? 'x' : '.';
        }
        return out;
    }
    /// What the claim area shows: the claim button's label (with "(locked)" when it cannot be
    /// pressed) or "video".
    static std::string buttons(const Visit& v) {
        const bool claim = active(v, kPanel + "Claim"), video = active(v, kPanel + "Video");
        if (claim == video) return claim ? "both" : "none";
        if (video) return "video";
        const bool open = v.state["report"]["Button"][kPanel + "Claim"]["interactable"].get<bool>();
        return text(v, kPanel + "Claim/Label") + (open ? "" : " (locked)");
    }
    static nlohmann::json prefs(const Visit& v) { return v.state["prefs"]; }
    static nlohmann::json week(const Visit& v) {
        return nlohmann::json::parse(prefs(v)["weeklyRewards"].get<std::string>())["rewards"];
    }
    static std::vector<std::string> hands(const Visit& v) {
        return nlohmann::json::parse(prefs(v)["claimedHands"].get<std::string>())["handIds"]
            .get<std::vector<std::string>>();
    }
};

TEST_F(DailyWeek, SevenDaysClaimedOneByVideoThenTwoDaysMissedBreakTheStreak) {
    // A returning player: the store already knows the install, so the splash opens the menu.
    ASSERT_EQ(
        run_grabline("--headless --scene Level01 --frames 2 --prefs " + dir.file("prefs.sqlite"))
            .exit_code,
        0);

    // Day 1.
    nlohmann::json script = {press(5, kMenuButton), press(10, kPanel + "Claim")};
    const Visit d1 = visit("2026-12-24T10:00:00Z", script, 20);
    EXPECT_EQ(prefs(d1)["currentRewardDay"], 1);
    EXPECT_EQ(prefs(d1)["hintBoostCount"], 2);
    EXPECT_EQ(prefs(d1)["lastClaimedTime"], "12/24/2026 10:00:00");
    EXPECT_EQ(ticks(d1), "x......");
    EXPECT_EQ(buttons(d1), "video");
    EXPECT_EQ(text(d1, kPanel + "Timer"), "23:59:59");
    EXPECT_EQ(text(d1, kMenuButton + "/TimerPlate/Timer"), "23:59:59");
    EXPECT_FALSE(active(d1, kMenuButton + "/RedDot"));
    EXPECT_TRUE(active(d1, kPanel + "RewardPanel")) << "the reward shows";
    EXPECT_EQ(text(d1, kPanel + "RewardPanel/Card/Amount"), "HINT x1");
    const nlohmann::json the_week = week(d1);
    ASSERT_EQ(the_week.size(), 7u);

    // Day 2, a day later: the menu says a claim waits before the calendar is opened.
    script = {press(20, kMenuButton), press(25, kPanel + "Claim")};
    const Visit d2 = visit("2026-12-25T10:00:00Z", script, 30);
    EXPECT_EQ(prefs(d2)["currentRewardDay"], 2);
    EXPECT_EQ(prefs(d2)["NewHandUnlocked"], 1);
    EXPECT_EQ(hands(d2), std::vector<std::string>{the_week[1]["handId"].get<std::string>()});
    EXPECT_EQ(text(d2, kPanel + "RewardPanel/Card/Amount"), "HAND");
    EXPECT_EQ(ticks(d2), "xx.....");
    EXPECT_EQ(week(d2), the_week);

    // Day 3, from the splash with the ad network's configuration, and day 4 by a next-day video
    // once one has loaded; the reward panel is tapped away first.
    script = {press(160, kMenuButton), press(170, kPanel + "Claim")};
    tap(script, 300);
    script.push_back(press(820, kPanel + "Video"));
    const Visit d3 = visit("2026-12-26T10:00:00Z", script, 1300,
                           "--scene Splash --device-memory 4096 --remote-config " +
                               std::string(GRABLINE_CONTENT_DIR) + "/services/remote_config.json");
    EXPECT_EQ(prefs(d3)["currentRewardDay"], 4);
    EXPECT_EQ(prefs(d3)["isVideoWatched"], 1);
    EXPECT_EQ(prefs(d3)["hintBoostCount"], 4);
    EXPECT_EQ(hands(d3).size(), 2u);
    EXPECT_EQ(ticks(d3), "xxxx...");
    EXPECT_EQ(buttons(d3), "Claimed (locked)");
    EXPECT_EQ(d3.events,
              (std::vector<std::string>{"main_menu_screen", "next_day_reward_with_rv_called",
                                        "next_day_reward_claimed"}));
    const std::string video_claim = prefs(d3)["lastClaimedTime"];
    EXPECT_GT(video_claim, "12/26/2026 10:00:00") << "the 24 hours run from the video's claim";

    // 23 hours later the button still says the window is used up, with the countdown.
    const Visit early =
        visit("2026-12-27T09:30:00Z", nlohmann::json::array({press(5, kMenuButton)}), 10);
    EXPECT_EQ(prefs(early)["currentRewardDay"], 4);
    EXPECT_EQ(buttons(early), "Claimed (locked)");
    EXPECT_EQ(text(early, kMenuButton + "/TimerPlate/Timer").substr(0, 3), "00:");
    EXPECT_TRUE(active(early, kPanel + "Timer"));
    EXPECT_EQ(text(early, kPanel + "Timer"), text(early, kMenuButton + "/TimerPlate/Timer"));

    // Day 5.
    script = {press(5, kMenuButton), press(10, kPanel + "Claim")};
    const Visit d5 = visit("2026-12-27T10:05:00Z", script, 20);
    EXPECT_EQ(prefs(d5)["currentRewardDay"], 5);
    EXPECT_EQ(prefs(d5)["isVideoWatched"], 0);
    EXPECT_EQ(ticks(d5), "xxxxx..");

    // Days 6 and 7 in one visit: the menu stays open across a day.
    script = {press(5, kMenuButton), press(10, kPanel + "Claim")};
    tap(script, 110);
    script.push_back(clock(120, "+24h"));
    script.push_back(press(130, kPanel + "Claim"));
    const Visit d7 = visit("2026-12-28T10:10:00Z", script, 140);
    EXPECT_EQ(prefs(d7)["currentRewardDay"], 7);
    EXPECT_EQ(prefs(d7)["isVideoWatched"], 1);
    EXPECT_EQ(prefs(d7)["lastClaimedTime"], "12/29/2026 10:10:02");
    EXPECT_EQ(hands(d7).size(), 4u);
    EXPECT_EQ(prefs(d7)["hintBoostCount"], 1 + 1 + 2 + 2 + 2) << "one at first, days 1, 3, 5, 7";
    EXPECT_EQ(ticks(d7), "xxxxxxx");
    EXPECT_EQ(buttons(d7), "Claimed (locked)");
    EXPECT_EQ(text(d7, kPanel + "RewardPanel/Card/Amount"), "HAND   HINT x2");

    // An hour after the last claim the player opens the calendar, leaves the phone for two
    // days with the menu open, and claims: the streak is broken, the hands the week gave are
    // replaced by the next free ones (the player keeps those), and day 1 is claimed again.
    script = {press(5, kMenuButton), clock(20, "+47h"), press(30, kPanel + "Claim")};
    const Visit late = visit("2026-12-29T11:11:00Z", script, 40);
    EXPECT_NE(late.log.find("StreakBroken"), std::string::npos) << late.log;
    EXPECT_NE(late.log.find("currentDay7"), std::string::npos) << late.log;
    EXPECT_EQ(prefs(late)["currentRewardDay"], 1);
    EXPECT_EQ(prefs(late)["lastClaimedTime"], "12/31/2026 10:11:00");
    EXPECT_EQ(ticks(late), "x......");
    EXPECT_EQ(buttons(late), "video");
    EXPECT_EQ(hands(late).size(), 7u) << "days 2, 4 and 6 got new hands; day 7 only hints";
    const nlohmann::json broken = week(late);
    for (int i : {1, 3, 5}) EXPECT_EQ(broken[i]["isHand"], true) << i;
    EXPECT_EQ(broken[6]["isHand"], false);
    EXPECT_EQ(broken[6]["hintCount"], 2);
    EXPECT_EQ(prefs(late)["hintBoostCount"], 8 + 1);
}

TEST_F(DailyWeek, TheClaimTimeIsWrittenInTheCultureOfTheCommandLine) {
    const nlohmann::json script = {press(5, kMenuButton), press(10, kPanel + "Claim")};
    const Visit v = visit("2026-12-24T15:00:00Z", script, 20, "--scene MainMenu --culture en-US");
    EXPECT_EQ(prefs(v)["lastClaimedTime"], "12/24/2026 3:00:00 PM");
    EXPECT_EQ(text(v, kPanel + "Timer"), "23:59:59") << "and read back in it";
}

}  // namespace
}  // namespace app_test
