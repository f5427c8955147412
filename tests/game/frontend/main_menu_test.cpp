// The main menu: its start from the stored settings, Play, the toggles, the panels and the
// outside links.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "flow/stored_keys.hpp"
#include "game/frontend/frontend_world.hpp"
#include "game/frontend/menu_rig.hpp"
#include "platform/vibration.hpp"

namespace game::test {
namespace {

// Builds a menu in a nearly empty scene, lets its start read the stored keys, then calls the
// methods that the buttons call and checks keys, switches, sources and panels. Keys must be set
// before start_menu, because the start turns them into switches, volumes, icons and the opening
// panel. The Sound, Music and Vibration switches are static and outlive a scene, while panels and
// sources belong to the rig and are new after each start. Play and the outside links act after a
// delay, so their tests run frames before looking.
class MainMenuTest : public FrontendTest {
  protected:
    /// Builds the menu in a fresh menu scene and runs its first frame.
    MenuRig& start_menu() {
        // The old rig goes before its scene is replaced. Take the returned reference anew after
        // each call, since the rig behind an earlier one is destroyed here.
        rig.reset();
        if (scene().find_root("Menu"))
            rt.activate_scene(std::make_unique<engine::Scene>("MainMenu", 1));
        rig.emplace(scene());
        // The menu's start runs in this frame; before it, switches, icons and panels do not yet
        // reflect the stored keys.
        frame();
        return *rig;
    }
    std::optional<MenuRig> rig;
};

// An empty field means that the key is left absent, which differs from a stored 0: an absent
// volume follows its switch, a stored one is used as it is.
struct StoredSettings {
    std::optional<int> sound, music, vibrate;
    std::optional<float> game_sounds, game_music;
};

// What is in the store before the start, followed by the switches and volumes expected after it.
struct MenuStartCase {
    const char* name;
    StoredSettings stored;
    bool sound, music, vibration;
    float click_volume, music_volume;
};

class MenuStartTest : public MainMenuTest, public ::testing::WithParamInterface<MenuStartCase> {};

TEST_P(MenuStartTest, LoadsSwitchesVolumesAndIcons) {
    const MenuStartCase& c = GetParam();
    if (c.stored.sound) keys::Sound.set(*c.stored.sound);
    if (c.stored.music) keys::Music.set(*c.stored.music);
    if (c.stored.vibrate) keys::Vibrate.set(*c.stored.vibrate);
    if (c.stored.game_sounds) keys::GameSounds.set(*c.stored.game_sounds);
    if (c.stored.game_music) keys::GameMusic.set(*c.stored.game_music);
    // The switches of a previous scene must not leak into this start.
    MainMenu::Sound = !c.sound;
    MainMenu::Music = !c.music;
    MainMenu::Vibration = !c.vibration;
    // The clock is stopped first, so the scale of 1 checked at the end must come from the menu's
    // start.
    rt.time().set_time_scale(0.0f);

    MenuRig& m = start_menu();

    EXPECT_EQ(MainMenu::Sound, c.sound);
    EXPECT_EQ(MainMenu::Music, c.music);
    EXPECT_EQ(MainMenu::Vibration, c.vibration);
    EXPECT_FLOAT_EQ(m.click->volume, c.click_volume);
    EXPECT_FLOAT_EQ(m.music->volume, c.music_volume);
    EXPECT_EQ(MenuRig::icon_state(m.menu->SoundONOff), c.sound ? "on" : "off");
    EXPECT_EQ(MenuRig::icon_state(m.menu->MusicONOff), c.music ? "on" : "off");
    EXPECT_EQ(MenuRig::icon_state(m.menu->VibrateON), c.vibration ? "on" : "off");
    EXPECT_EQ(rt.time().time_scale(), 1.0f);
}

// A switch is on only for a stored 1, so the 2 and the 5 in the last case read as off. A missing
// volume becomes 1 with the switch on and 0 with it off. The lambda turns the case name into the
// test name, where googletest accepts no spaces, and names must not repeat.
INSTANTIATE_TEST_SUITE_P(
    StoredSettings, MenuStartTest,
    ::testing::Values(
        // The splash stored the three switches on; no volume was ever stored.
        MenuStartCase{"BrandNewInstall", {1, 1, 1, {}, {}}, true, true, true, 1.0f, 1.0f},
        MenuStartCase{"NothingStored", {}, false, false, false, 0.0f, 0.0f},
        MenuStartCase{"SoundOffWithoutVolume", {0, 1, 1, {}, {}}, false, true, true, 0.0f, 1.0f},
        MenuStartCase{"StoredVolumesWin", {1, 1, 0, 0.4f, 0.25f}, true, true, false, 0.4f, 0.25f},
        // A volume stored while on is kept as it is when the switch is now off.
        MenuStartCase{
            "OffSwitchKeepsStoredVolume", {0, 0, 0, 0.7f, 0.6f}, false, false, false, 0.7f, 0.6f},
        MenuStartCase{"OnlyOneIsOn", {2, 1, 5, {}, {}}, false, true, false, 0.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, StartOpensTheMainPanelOrTheLevelSelection) {
    MenuRig& fresh = start_menu();
    EXPECT_TRUE(fresh.menu->MainMenuPanel->active_self());
    EXPECT_FALSE(fresh.menu->LevelSelection->active_self());

    keys::ComesFromGamePlay.set(1);
    // 31 / 15 = 2 in whole numbers, so the grid opens on the third page.
    keys::CurrentLevel.set(31);
    MenuRig& from_level = start_menu();
    EXPECT_FALSE(from_level.menu->MainMenuPanel->active_self());
    EXPECT_TRUE(from_level.menu->LevelSelection->active_self());
    EXPECT_EQ(from_level.shown_pages(), std::vector<int>{2});
    EXPECT_EQ(keys::ComesFromGamePlay.get(), 0) << "the next menu start opens the main panel again";
}

TEST_F(MainMenuTest, MarksTheNextLevelToPlay) {
    // The marked level is CurrentLevel + 1, held at 100: 98 marks 99, while 100 and 150 both mark
    // 100. Below the range nothing is marked, as -3 + 1 = -2 belongs to no button.
    const std::vector<std::pair<int, std::vector<int>>> cases{
        {0, {1}}, {1, {2}}, {98, {99}}, {99, {100}}, {100, {100}}, {150, {100}}, {-3, {}}};
    for (const auto& [current, marked] : cases) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(current));
        keys::CurrentLevel.set(current);
        // A new menu for each value keeps a marker shown in the last round out of this one.
        MenuRig& m = start_menu();
        EXPECT_EQ(m.marked_levels(), marked);
    }
}

TEST_F(MainMenuTest, ShopBadgeShowsUntilTheShopOpensOnce) {
    // The events compared at the end reach analytics only when this manager is in the scene.
    add_ads_manager();
    MenuRig& m = start_menu();
    EXPECT_TRUE(m.menu->ShopRedDot->active_self()) << "NewHandUnlocked absent reads as 1";

    m.menu->HandsShopFunction();
    EXPECT_FALSE(m.menu->ShopRedDot->active_self());
    EXPECT_EQ(keys::NewHandUnlocked.get(), 0);
    EXPECT_FALSE(m.menu->MainMenuPanel->active_self());
    EXPECT_TRUE(m.menu->HandsShop->active_self());

    // The key is 0 since the shop was opened, so asking again must leave the badge hidden. Writing
    // 1 is what brings it back.
    m.menu->ShowRedDot();
    EXPECT_FALSE(m.menu->ShopRedDot->active_self()) << "shown only while a new hand waits";
    keys::NewHandUnlocked.set(1);
    m.menu->ShowRedDot();
    EXPECT_TRUE(m.menu->ShopRedDot->active_self());
    EXPECT_EQ(events(), (std::vector<std::string>{"main_menu_screen", "hands_shop_btn_clicked"}));
}

TEST_F(MainMenuTest, WithoutTheAdManagerTheStartDoesEverythingButTheEvent) {
    keys::Sound.set(1);
    MenuRig& m = start_menu();
    EXPECT_TRUE(MainMenu::Sound);
    EXPECT_TRUE(m.marker(1).active_self());
    EXPECT_TRUE(m.menu->ShopRedDot->active_self());
    // The missing manager costs the start its event and nothing else: the switch, marker and badge
    // above are all set.
    EXPECT_TRUE(events().empty());
}

TEST_F(MainMenuTest, PlayLoadsTheNextLevelATenthOfASecondLater) {
    // The level is CurrentLevel + 1, held between 1 and 100. Unlike the marker, which stays off
    // for a negative value, Play must still load something, so -5 gives Level01.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "Level01"},
        {41, "Level42"},
        {99, "Level100"},
        {100, "Level100"},
        {150, "Level100"},
        {-5, "Level01"},  // -5: a damaged store
        // At the limits of a stored int the sum must not overflow.
        {std::numeric_limits<int>::max(), "Level100"},
        {std::numeric_limits<int>::min(), "Level01"}};
    for (const auto& [current, scene_name] : cases) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(current));
        // The list grows with every load in the test, so it is emptied to leave this round's load
        // alone in it.
        built.clear();
        keys::CurrentLevel.set(current);
        // From the second round on, the active scene is the empty level loaded last. It has no
        // Menu root, so the new menu is built right in it.
        MenuRig& m = start_menu();

        m.menu->PlayClick();
        // Frames of a millisecond, so that a wait of 0.09 s would show.
        for (int ms = 0; ms < 99; ++ms) rt.run_frame(0.001f);
        EXPECT_FALSE(rt.scenes().load_pending()) << "0.099 s";
        EXPECT_TRUE(built.empty());
        rt.run_frame(0.001f);
        // The load may be waiting or already carried out within this frame; either shows that it
        // was asked for on time.
        EXPECT_TRUE(rt.scenes().load_pending() || !built.empty()) << "asked for at 0.1 s";
        // Gives a load that is still pending the frames it needs to build and activate its scene.
        frames(2);
        EXPECT_EQ(built, std::vector<std::string>{scene_name});
        EXPECT_EQ(rt.scenes().active_build_index(), rt.scenes().build_index_of(scene_name));
    }
}

TEST_F(MainMenuTest, ClicksOnlyWhileSoundIsOn) {
    keys::Sound.set(0);
    MenuRig& m = start_menu();
    m.menu->PlayAudioButton();
    m.menu->LevelSelectionClose();
    m.menu->HandsShopClose();
    m.menu->DailyRewardClose();
    m.menu->VibrateFunc(true);
    EXPECT_FALSE(m.click->isPlaying());

    // The switch is set directly, because the start has already run and would not read the stored
    // key again.
    MainMenu::Sound = true;
    for (auto press : {&MainMenu::PlayAudioButton, &MainMenu::LevelSelectionClose,
                       &MainMenu::HandsShopClose, &MainMenu::DailyRewardClose,
                       &MainMenu::LevelSelectionNext, &MainMenu::LevelSelectionBack}) {
        // Silences the press before, so that isPlaying answers for this method alone.
        m.click->Stop();
        (m.menu->*press)();
        EXPECT_TRUE(m.click->isPlaying());
    }
    // Opening panels never clicks.
    for (auto open : {&MainMenu::HandsShopFunction, &MainMenu::DailyRewardFunction,
                      &MainMenu::LevelSelectionFunction}) {
        m.click->Stop();
        (m.menu->*open)();
        EXPECT_FALSE(m.click->isPlaying());
    }
}

TEST_F(MainMenuTest, SoundToggleStoresAndClicksOnTheWayOn) {
    keys::Sound.set(0);
    MenuRig& m = start_menu();
    // With the switch stored off and no stored volume, the source starts at 0. This makes the
    // order inside SoundFunc visible: a click played before the volume is raised would report 0
    // below.
    ASSERT_FLOAT_EQ(m.click->volume, 0.0f);

    m.menu->SoundFunc(true);
    EXPECT_TRUE(m.click->isPlaying()) << "the switch's own click";
    EXPECT_FLOAT_EQ(m.click->playing_volume(), 1.0f) << "the click starts at the new volume";
    EXPECT_FLOAT_EQ(m.click->volume, 1.0f);
    EXPECT_FLOAT_EQ(m.menu->Volume, 1.0f);
    EXPECT_TRUE(MainMenu::Sound);
    EXPECT_EQ(keys::Sound.get(), 1);
    EXPECT_FLOAT_EQ(keys::GameSounds.get(), 1.0f);
    EXPECT_EQ(MenuRig::icon_state(m.menu->SoundONOff), "on");

    m.click->Stop();
    m.menu->PlayAudioButton();
    EXPECT_TRUE(m.click->isPlaying()) << "every later click is heard";

    m.click->Stop();
    m.menu->SoundFunc(false);
    EXPECT_FALSE(m.click->isPlaying());
    EXPECT_FLOAT_EQ(m.click->volume, 0.0f);
    EXPECT_FLOAT_EQ(m.menu->Volume, 0.0f);
    EXPECT_FALSE(MainMenu::Sound);
    EXPECT_EQ(keys::Sound.get(), 0);
    // Being off is stored as a real 0. The fallback of 1 in the next check would show up if the
    // key were absent.
    EXPECT_TRUE(keys::GameSounds.exists());
    EXPECT_FLOAT_EQ(keys::GameSounds.get_or(1.0f), 0.0f);
    EXPECT_EQ(MenuRig::icon_state(m.menu->SoundONOff), "off");
}

TEST_F(MainMenuTest, MusicToggleRestartsTheMusicOnAndOnlySilencesItOff) {
    // Sound is on for the sake of the click that the music switch makes, checked after switching
    // off.
    keys::Sound.set(1);
    keys::Music.set(1);
    MenuRig& m = start_menu();
    m.music->Play();
    frames(5);

    m.menu->MusicFunc(false);
    EXPECT_TRUE(m.music->isPlaying()) << "off only silences it";
    EXPECT_FLOAT_EQ(m.music->volume, 0.0f);
    EXPECT_FALSE(MainMenu::Music);
    EXPECT_EQ(keys::Music.get(), 0);
    EXPECT_FLOAT_EQ(keys::GameMusic.get_or(1.0f), 0.0f);
    EXPECT_EQ(MenuRig::icon_state(m.menu->MusicONOff), "off");
    EXPECT_TRUE(m.click->isPlaying());

    // Stopped by hand, because switching off leaves the source running at volume 0. If it still
    // ran, isPlaying would not prove that switching on starts it.
    m.music->Stop();
    m.menu->MusicFunc(true);
    EXPECT_TRUE(m.music->isPlaying()) << "started again from its beginning";
    EXPECT_FLOAT_EQ(m.music->volume, 1.0f);
    EXPECT_FLOAT_EQ(m.menu->MusicVol, 1.0f);
    EXPECT_TRUE(MainMenu::Music);
    EXPECT_EQ(keys::Music.get(), 1);
    EXPECT_FLOAT_EQ(keys::GameMusic.get(), 1.0f);
    EXPECT_EQ(MenuRig::icon_state(m.menu->MusicONOff), "on");
}

TEST_F(MainMenuTest, VibrationToggleStoresWithoutVibrating) {
    MenuRig& m = start_menu();
    // The fixture does not reset this counter between tests, so the test compares with its value
    // now and not with 0.
    const int vibrations = platform::Vibration::count();

    m.menu->VibrateFunc(true);
    EXPECT_TRUE(MainMenu::Vibration);
    EXPECT_EQ(keys::Vibrate.get(), 1);
    EXPECT_EQ(MenuRig::icon_state(m.menu->VibrateON), "on");

    m.menu->VibrateFunc(false);
    EXPECT_FALSE(MainMenu::Vibration);
    EXPECT_EQ(keys::Vibrate.get(), 0);
    // Switching off must leave the key in the store with 0, not remove it.
    EXPECT_TRUE(keys::Vibrate.exists());
    EXPECT_EQ(MenuRig::icon_state(m.menu->VibrateON), "off");
    EXPECT_EQ(platform::Vibration::count(), vibrations);
}

TEST_F(MainMenuTest, PanelsOpenAndCloseOneAtATime) {
    // No ad manager is added, so this also shows that the panels open without one.
    MenuRig& m = start_menu();
    // Pointers to members let one loop run the same checks on three pairs of methods and the panel
    // each pair controls.
    struct PanelCase {
        void (MainMenu::*open)();
        void (MainMenu::*close)();
        engine::Ref<engine::GameObject> MainMenu::*panel;
    };
    for (const PanelCase& c :
         {PanelCase{&MainMenu::HandsShopFunction, &MainMenu::HandsShopClose, &MainMenu::HandsShop},
          PanelCase{&MainMenu::DailyRewardFunction, &MainMenu::DailyRewardClose,
                    &MainMenu::DailyRewards},
          PanelCase{&MainMenu::LevelSelectionFunction, &MainMenu::LevelSelectionClose,
                    &MainMenu::LevelSelection}}) {
        // The field is a reference held by the menu; the object behind it is taken once and
        // checked both after opening and after closing.
        engine::GameObject& panel = *(m.menu->*c.panel).get();
        SCOPED_TRACE(panel.name());
        (m.menu->*c.open)();
        EXPECT_TRUE(panel.active_self());
        EXPECT_FALSE(m.menu->MainMenuPanel->active_self());
        (m.menu->*c.close)();
        EXPECT_FALSE(panel.active_self());
        EXPECT_TRUE(m.menu->MainMenuPanel->active_self());
    }
}

// Pairs a method with the menu field holding its address, so the test compares with the rig's own
// value and repeats no address.
struct LinkCase {
    const char* name;
    void (MainMenu::*open)();
    std::string MainMenu::*address;
};

class OutsideLinkTest : public MainMenuTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(OutsideLinkTest, FlagsTheAdManagerThenOpensTheAddress) {
    adsManager& ads = add_ads_manager();
    MenuRig& m = start_menu();
    // Comes after start_menu, whose start loads the switch from the store and would overwrite an
    // earlier value.
    MainMenu::Sound = true;
    const std::string address = m.menu->*GetParam().address;

    // Capturing starts before the press and ends after the wait, since the line is logged when the
    // link opens and not when the button is pressed.
    engine::log::begin_capture();
    (m.menu->*GetParam().open)();
    EXPECT_TRUE(m.click->isPlaying());
    // Three frames are 0.05 s, inside the wait; the five that follow bring it to 0.133 s, past it.
    // The flag must still be unset here, so it is raised with the opening and not with the press.
    frames(3);
    EXPECT_FALSE(ads.AppOpenAdToLoad);
    EXPECT_TRUE(platform::UrlOpener::opened().empty()) << "the link waits 0.1 s";
    frames(5);
    const std::string log = engine::log::end_capture();

    EXPECT_TRUE(ads.AppOpenAdToLoad) << "coming back shows no app-open ad";
    EXPECT_EQ(platform::UrlOpener::opened(), std::vector<std::string>{address});
    EXPECT_NE(log.find("open url: " + address), std::string::npos) << log;
}

TEST_P(OutsideLinkTest, WithoutTheAdManagerNothingOpens) {
    MenuRig& m = start_menu();
    (m.menu->*GetParam().open)();
    // Ten frames are 0.167 s, well past the 0.1 s wait, so a link that was merely late would have
    // opened by now.
    frames(10);
    EXPECT_TRUE(platform::UrlOpener::opened().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Links, OutsideLinkTest,
    ::testing::Values(LinkCase{"Privacy", &MainMenu::OpenPrivacyLink, &MainMenu::PrivacyPolicyLink},
                      LinkCase{"Lumvarra", &MainMenu::OpenLumvarraAd, &MainMenu::LumvarraAdLink},
                      LinkCase{"Tollisk", &MainMenu::OpenTolliskAd, &MainMenu::TolliskAdLink},
                      LinkCase{"Quiblet", &MainMenu::OpenQuibletAd, &MainMenu::QuibletAdLink}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, IsTestLoadsTheTestSceneWithoutAClick) {
    MenuRig& m = start_menu();
    // With sound on, silence after the call shows that IsTest itself makes no click.
    MainMenu::Sound = true;
    m.menu->IsTest();
    EXPECT_FALSE(m.click->isPlaying());
    // One frame is enough because this load is asked for at once, without the tenth of a second
    // that Play waits.
    frame();
    EXPECT_EQ(built, std::vector<std::string>{"istest"});
    EXPECT_EQ(rt.scenes().active_name(), "istest");
}

}  // namespace
}  // namespace game::test
