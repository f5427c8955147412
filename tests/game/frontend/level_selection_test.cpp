// The level selection grid: the page it opens on, the ring of pages and the level buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/stored_keys.hpp"
#include "game/frontend/frontend_world.hpp"
#include "game/frontend/menu_rig.hpp"

namespace game::test {
namespace {

// Drives the grid through the menu's own methods and reads back which page, dot and panel are
// active. Opening picks the page from the stored CurrentLevel, while a turn starts from the page
// visible at that moment. Setup builds the rig in the scene made by the base fixture, runs one
// frame so that the menu has started, and stops the click source, so a click heard later comes
// from the test's own steps.
class LevelSelectionTest : public FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        rig.emplace(scene());
        frame();
        rig->click->Stop();
    }
    MainMenu& menu() { return *rig->menu; }
    // Optional because the rig needs a scene, which exists only after the base SetUp has run.
    std::optional<MenuRig> rig;
};

TEST_F(LevelSelectionTest, OpensOnThePageOfTheNextLevel) {
    // The page is CurrentLevel / 15 in whole numbers, limited to 6. With 14 the next level is 15,
    // the last on page 0; 15 moves on to page 1; 150 / 15 = 10 is held at 6.
    const std::vector<std::pair<int, int>> cases{{0, 0},  {14, 0}, {15, 1},  {29, 1},
                                                 {30, 2}, {74, 4}, {75, 5},  {89, 5},
                                                 {90, 6}, {99, 6}, {100, 6}, {150, 6}};
    for (const auto& [current, page] : cases) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(current));
        keys::CurrentLevel.set(current);
        // Set again in each round because opening the grid clears it, as checked below.
        keys::ComesFromGamePlay.set(1);
        MainMenu::Sound = true;

        menu().LevelSelectionFunction();

        EXPECT_EQ(rig->shown_pages(), std::vector<int>{page});
        EXPECT_EQ(rig->shown_dots(), std::vector<int>{page});
        EXPECT_TRUE(menu().LevelSelection->active_self());
        EXPECT_FALSE(menu().MainMenuPanel->active_self());
        EXPECT_EQ(keys::ComesFromGamePlay.get(), 0);
        EXPECT_FALSE(rig->click->isPlaying()) << "opening the panel never clicks";
        menu().LevelSelectionClose();
        // Sound is on, so closing clicks. Without this stop the next round would find the source
        // already playing.
        rig->click->Stop();
    }
}

TEST_F(LevelSelectionTest, PagesTurnInARing) {
    keys::CurrentLevel.set(95);
    menu().LevelSelectionFunction();
    ASSERT_EQ(rig->shown_pages(), std::vector<int>{6});

    menu().LevelSelectionNext();
    EXPECT_EQ(rig->shown_pages(), std::vector<int>{0})
        << "page 6 is followed by page 0, in the same frame";
    EXPECT_EQ(rig->shown_dots(), std::vector<int>{0});
    menu().LevelSelectionBack();
    EXPECT_EQ(rig->shown_pages(), std::vector<int>{6}) << "page 0 is preceded by page 6";
    menu().LevelSelectionBack();
    EXPECT_EQ(rig->shown_pages(), std::vector<int>{5});
    EXPECT_EQ(rig->shown_dots(), std::vector<int>{5});

    // From page 5, press 1 gives 6, press 2 gives 7 % 7 = 0 and press 7 gives 12 % 7 = 5.
    for (int press = 1; press <= MainMenu::kPageCount; ++press) {
        menu().LevelSelectionNext();
        EXPECT_EQ(rig->shown_pages(), std::vector<int>{(5 + press) % MainMenu::kPageCount});
    }
    EXPECT_EQ(rig->shown_pages(), std::vector<int>{5}) << "seven presses come back to the start";
}

TEST_F(LevelSelectionTest, TurningClicksOnlyWithSoundOn) {
    menu().LevelSelectionFunction();
    MainMenu::Sound = false;
    menu().LevelSelectionNext();
    EXPECT_FALSE(rig->click->isPlaying());
    MainMenu::Sound = true;
    menu().LevelSelectionBack();
    EXPECT_TRUE(rig->click->isPlaying());
}

TEST_F(LevelSelectionTest, ReopeningShowsOnlyThePageOfTheNextLevel) {
    keys::CurrentLevel.set(3);
    menu().LevelSelectionFunction();
    menu().LevelSelectionBack();
    ASSERT_EQ(rig->shown_pages(), std::vector<int>{6});
    menu().LevelSelectionClose();
    EXPECT_TRUE(rig->page(6).active_self()) << "a closed panel keeps its page";

    menu().LevelSelectionFunction();
    EXPECT_EQ(rig->shown_pages(), std::vector<int>{0});
    EXPECT_FALSE(rig->page(6).active_self());
    EXPECT_FALSE(rig->dot(6).active_self());
}

TEST_F(LevelSelectionTest, NoVisiblePageMeansNoTurn) {
    keys::CurrentLevel.set(20);
    menu().LevelSelectionFunction();
    menu().LevelSelectionClose();  // page 1 stays shown inside the hidden panel

    menu().LevelSelectionNext();
    menu().LevelSelectionBack();
    EXPECT_EQ(rig->shown_pages(), std::vector<int>{1});

    // Now the panel is visible but no page is, so a turn has no page to start from and must not
    // show one.
    menu().LevelSelection->set_active(true);
    rig->page(1).set_active(false);
    menu().LevelSelectionNext();
    EXPECT_TRUE(rig->shown_pages().empty());
}

TEST_F(LevelSelectionTest, ALevelButtonPlaysItAsANormalLevelATenthOfASecondLater) {
    // Both keys start away from their normal values, so the 0 and 100 read below must have been
    // written by LoadLevel.
    keys::GameComplete.set(1);
    keys::AfterHund.set(137);
    MainMenu::Sound = true;

    menu().LoadLevel("Level07");

    EXPECT_TRUE(rig->click->isPlaying());
    EXPECT_EQ(menu()._levelname, "Level07");
    EXPECT_EQ(keys::GameComplete.get(), 0);
    EXPECT_EQ(keys::AfterHund.get(), 100);
    // Four frames of 1/60 s are 0.067 s, short of the wait; eight are 0.133 s, past it.
    frames(4);
    EXPECT_TRUE(built.empty());
    frames(4);
    EXPECT_EQ(built, std::vector<std::string>{"Level07"});
    EXPECT_EQ(rt.scenes().active_build_index(), 8);
}

}  // namespace
}  // namespace game::test
