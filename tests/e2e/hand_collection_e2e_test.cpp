// The hand collection through the real program, headless, as a returning player: open the
// collection, watch a video for a one-video hand, pick it, play a level and see the rope wear
// it; and with no video to be had, the not-available popup and nothing unlocked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/run_grabline.hpp"

namespace app_test {
namespace {

nlohmann::json press(int frame, const std::string& path) {
    return {{"frame", frame}, {"press", path}};
}

const std::string kShop = "Canvas/SafeArea/HandsShop";
const std::string kGrids = kShop + "/Scroll/Content/";

/// A store that has seen the first run, so that the splash leads to the menu.
void returning_player(const TempDir& dir) {
    ASSERT_EQ(
        run_grabline("--headless --scene Level01 --frames 2 --prefs " + dir.file("prefs.sqlite"))
            .exit_code,
        0);
}

RunResult run_menu(const TempDir& dir, const nlohmann::json& script, int frames,
                   const std::string& extra = "") {
    write_file(dir.file("script.json"), script.dump());
    return run_grabline(
        "--headless --scene Splash --frames " + std::to_string(frames) +
        " --device-memory 4096 --remote-config " + std::string(GRABLINE_CONTENT_DIR) +
        "/services/remote_config.json --prefs " + dir.file("prefs.sqlite") + " --input " +
        dir.file("script.json") + " --state-out " + dir.file("state.json") + " --events-out " +
        dir.file("events.jsonl") + " " + extra);
}

/// The hands whose tiles stand in a section's grid, by the objects of the state dump.
std::vector<std::string> tiles(const nlohmann::json& state, const std::string& section) {
    const std::string grid = kGrids + section + "/Grid/";
    std::vector<std::string> out;
    for (auto& [path, object] : state["objects"].items())
        if (path.rfind(grid, 0) == 0 && path.find('/', grid.size()) == std::string::npos)
            out.push_back(path.substr(grid.size()));
    std::sort(out.begin(), out.end());
    return out;
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(HandCollection, AVideoUnlocksAQuickHandThatTheRopeThenWears) {
    TempDir dir;
    returning_player(dir);
    nlohmann::json script = nlohmann::json::array();
    // The menu is up before frame 150; the rewarded video has loaded by frame 800.
    script.push_back(press(160, "Canvas/SafeArea/MainMenuPanel/TopBar/Shop"));
    script.push_back(press(820, kGrids + "Quick/Grid/quick_1"));
    // The video runs 6 s and pays 0.1 s after it: by frame 1200 the hand is owned.
    script.push_back(press(1260, kGrids + "Owned/Grid/quick_1"));
    script.push_back(press(1290, kShop + "/Close"));
    script.push_back(press(1300, "Canvas/SafeArea/MainMenuPanel/Play"));
    const RunResult r = run_menu(dir, script, 1400);
    ASSERT_EQ(r.exit_code, 0) << r.output;

    const auto state = read_json(dir.file("state.json"));
    EXPECT_EQ(state["scene"], "Level01");
    EXPECT_EQ(state["prefs"]["shop_item_quick_1_ads"], 1);
    EXPECT_EQ(state["prefs"]["shop_selected_item_id"], "quick_1");
    EXPECT_EQ(
        state["report"]["SpriteRenderer"]["Gameplay/Hand/Visual/HandHolder/HandSprite"]["sprite"],
        "OpenHands/quick_1");
    const auto events = event_names(dir.file("events.jsonl"));
    EXPECT_TRUE(has(events, "hands_shop_btn_clicked"));
    EXPECT_TRUE(has(events, "Unlock_hand_With_Rewarded_Called"));
    EXPECT_TRUE(has(events, "new_hand_quick_1_unlocked"));
}

TEST(HandCollection, WithoutAVideoThePopupShowsAndNothingUnlocks) {
    TempDir dir;
    returning_player(dir);
    nlohmann::json script = nlohmann::json::array();
    script.push_back(press(160, "Canvas/SafeArea/MainMenuPanel/TopBar/Shop"));
    script.push_back(press(820, kGrids + "Quick/Grid/quick_1"));
    const RunResult r = run_menu(dir, script, 840, "--ads nofill");
    ASSERT_EQ(r.exit_code, 0) << r.output;

    const auto state = read_json(dir.file("state.json"));
    EXPECT_EQ(state["scene"], "MainMenu");
    EXPECT_EQ(state["objects"][kShop + "/VideoNotAvailable"]["active"], true);
    // The menu's catalogue, fresh: hand 0 owned, six hands for one video, six for two; the
    // calendar's ten wait in no section.
    EXPECT_EQ(tiles(state, "Owned"), std::vector<std::string>{"0"});
    EXPECT_EQ(tiles(state, "Quick"), (std::vector<std::string>{"quick_1", "quick_2", "quick_3",
                                                               "quick_4", "quick_5", "quick_6"}));
    EXPECT_EQ(tiles(state, "Epic"), (std::vector<std::string>{"epic_1", "epic_2", "epic_3",
                                                              "epic_4", "epic_5", "epic_6"}));
    EXPECT_FALSE(state["prefs"].contains("shop_item_quick_1_ads"));
    EXPECT_EQ(state["prefs"].value("shop_selected_item_id", "0"), "0");
    const auto& shop = state["report"]["ShopManager"]["ShopManager"];
    EXPECT_EQ(shop["SelectedItemId"], "0");
    EXPECT_EQ(shop["_rewardedVideoItem"], "quick_1");
    EXPECT_TRUE(shop["_itemsJustUnlocked"].empty());
    const auto events = event_names(dir.file("events.jsonl"));
    EXPECT_TRUE(has(events, "hands_shop_btn_clicked"));
    EXPECT_FALSE(has(events, "Unlock_hand_With_Rewarded_Called"));
    EXPECT_FALSE(has(events, "new_hand_quick_1_unlocked"));
}

}  // namespace
}  // namespace app_test
