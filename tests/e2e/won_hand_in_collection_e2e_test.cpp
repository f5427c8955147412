// A hand won in the calendar is the player's in the collection at once: claimed on day 2, it
// stands among the owned hands with the badge on the collection button, can be picked, and the
// menu's picture and the rope of the next level wear it.
#include <gtest/gtest.h>

#include <string>

#include "app/run_grabline.hpp"

namespace app_test {
namespace {

const std::string kCalendar = "Canvas/SafeArea/DailyRewards/";
const std::string kShopButton = "Canvas/SafeArea/MainMenuPanel/TopBar/Shop";
const std::string kOwned = "Canvas/SafeArea/HandsShop/Scroll/Content/Owned/Grid/";

nlohmann::json press(int frame, const std::string& path) {
    return {{"frame", frame}, {"press", path}};
}

class WonHand : public ::testing::Test {
  protected:
    TempDir dir;
    int runs = 0;

    nlohmann::json run(const std::string& scene, const std::string& now,
                       const nlohmann::json& script, int frames) {
        const std::string n = std::to_string(++runs);
        write_file(dir.file("script" + n + ".json"), script.dump());
        const RunResult r = run_grabline(
            "--headless --scene " + scene + " --frames " + std::to_string(frames) + " --now " +
            now + " --prefs " + dir.file("prefs.sqlite") + " --input " +
            dir.file("script" + n + ".json") + " --state-out " + dir.file("state" + n + ".json"));
        EXPECT_EQ(r.exit_code, 0) << r.output;
        return r.exit_code == 0 ? read_json(dir.file("state" + n + ".json")) : nlohmann::json{};
    }
};

TEST_F(WonHand, IsOwnedInTheCollectionAtOnceAndTheRopeCanWearIt) {
    const nlohmann::json claim = {press(5, "Canvas/SafeArea/MainMenuPanel/TopBar/Daily"),
                                  press(10, kCalendar + "Claim")};
    const auto day1 = run("MainMenu", "2026-12-24T10:00:00Z", claim, 20);
    ASSERT_EQ(day1["prefs"]["currentRewardDay"], 1);
    const auto day2 = run("MainMenu", "2026-12-25T10:00:00Z", claim, 20);
    ASSERT_EQ(day2["prefs"]["currentRewardDay"], 2);
    const auto week = nlohmann::json::parse(day2["prefs"]["weeklyRewards"].get<std::string>());
    ASSERT_TRUE(week["rewards"][1]["isHand"].get<bool>()) << "day 2 gives a hand";
    const std::string hand = week["rewards"][1]["handId"];
    EXPECT_EQ(day2["prefs"]["claimedHands"], R"({"handIds":[")" + hand + R"("]})");
    EXPECT_EQ(day2["prefs"]["NewHandUnlocked"], 1);

    // Next visit: the badge waits on the collection button; the won hand is owned; pick it.
    const auto before = run("MainMenu", "2026-12-25T12:00:00Z", nlohmann::json::array(), 5);
    EXPECT_EQ(before["objects"][kShopButton + "/RedDot"]["active"], true);
    const auto shop = run("MainMenu", "2026-12-25T12:00:00Z",
                          {press(5, kShopButton), press(20, kOwned + hand)}, 30);
    ASSERT_TRUE(shop["objects"].contains(kOwned + "0"));
    ASSERT_TRUE(shop["objects"].contains(kOwned + hand)) << "the won hand stands among the owned";
    EXPECT_EQ(shop["prefs"]["shop_selected_item_id"], hand);
    EXPECT_EQ(shop["prefs"]["NewHandUnlocked"], 0) << "opening the collection clears the badge";
    EXPECT_EQ(before["report"]["SpriteRenderer"]["Hand"]["sprite"], "OpenHands/0");
    EXPECT_EQ(shop["report"]["SpriteRenderer"]["Hand"]["sprite"], "OpenHands/" + hand)
        << "the menu's picture wears the hand as soon as it is picked";

    const auto level = run("Level01", "2026-12-25T12:05:00Z", nlohmann::json::array(), 3);
    EXPECT_EQ(
        level["report"]["SpriteRenderer"]["Gameplay/Hand/Visual/HandHolder/HandSprite"]["sprite"],
        "OpenHands/" + hand);
}

}  // namespace
}  // namespace app_test
