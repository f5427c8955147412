/*
 * Drives the main menu: Start rebuilds the switches, volumes and icons from the stored keys and
 * picks the first panel, and the button handlers then change panels, settings or scene. The static
 * Sound, Music and Vibration mirror stored keys, so each toggle updates both; PlayAudioButton
 * consults Sound, which makes the order of steps inside the toggles matter. Play, the level
 * buttons and the outside links leave through sequences that wait kLeaveSeconds after the click.
 * The CurrentLevel key, a count of completed levels, decides the marker, the grid page and the
 * scene that Play loads.
 */
#include "frontend/main_menu.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>

#include "engine/audio/audio_source.hpp"
#include "engine/core/runtime.hpp"
#include "flow/saturating.hpp"
#include "flow/stored_keys.hpp"
#include "platform/url_opener.hpp"
#include "services/ads_manager.hpp"

namespace game {

namespace {

// One pause shared by Play, LoadToPlay and the outside links, between the button's click and the
// departure.
constexpr double kLeaveSeconds = 0.1;
// Level n is the scene at build index n + 1; the last level, 100, is at 101.
constexpr int kFirstLevelBuildOffset = 2;
constexpr int kLastLevelBuildIndex = 101;

void set_shown(const engine::Ref<engine::GameObject>& object, bool shown) {
    // Unset references are skipped, which lets callers pass the result of element() without
    // checking it.
    if (object) object->set_active(shown);
}

/// Element `index` of `objects`, empty when out of range.
engine::Ref<engine::GameObject> element(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                        int index) {
    // The sign is tested before the cast, because -1 converted to size_t becomes a huge value
    // instead of a negative one.
    if (index < 0 || static_cast<std::size_t>(index) >= objects.size()) return {};
    return objects[static_cast<std::size_t>(index)];
}

}  // namespace

void MainMenu::describe(engine::TypeBuilder<MainMenu>& t) {
    t.state("Volume", &MainMenu::Volume)
        .state("MusicVol", &MainMenu::MusicVol)
        .setting("ButtonClickSound", &MainMenu::ButtonClickSound)
        .setting("MusicSound", &MainMenu::MusicSound)
        .setting("SoundONOff", &MainMenu::SoundONOff)
        .setting("MusicONOff", &MainMenu::MusicONOff)
        .setting("VibrateON", &MainMenu::VibrateON)
        .setting("MainMenuPanel", &MainMenu::MainMenuPanel)
        .setting("LevelSelection", &MainMenu::LevelSelection)
        .setting("HandsShop", &MainMenu::HandsShop)
        .setting("DailyRewards", &MainMenu::DailyRewards)
        .setting("Current", &MainMenu::Current)
        .setting("LevelsShows", &MainMenu::LevelsShows)
        .setting("DotsShows", &MainMenu::DotsShows)
        .setting("ShopRedDot", &MainMenu::ShopRedDot)
        .state("_levelname", &MainMenu::_levelname)
        .setting("PrivacyPolicyLink", &MainMenu::PrivacyPolicyLink)
        .setting("LumvarraAdLink", &MainMenu::LumvarraAdLink)
        .setting("TolliskAdLink", &MainMenu::TolliskAdLink)
        .setting("QuibletAdLink", &MainMenu::QuibletAdLink)
        .static_field("Sound", &MainMenu::Sound)
        .static_field("Music", &MainMenu::Music)
        .static_field("Vibration", &MainMenu::Vibration)
        .operation("PlayClick", &MainMenu::PlayClick)
        .operation("SoundFunc", &MainMenu::SoundFunc)
        .operation("MusicFunc", &MainMenu::MusicFunc)
        .operation("VibrateFunc", &MainMenu::VibrateFunc)
        .operation("HandsShopFunction", &MainMenu::HandsShopFunction)
        .operation("HandsShopClose", &MainMenu::HandsShopClose)
        .operation("DailyRewardFunction", &MainMenu::DailyRewardFunction)
        .operation("DailyRewardClose", &MainMenu::DailyRewardClose)
        .operation("OpenPrivacyLink", &MainMenu::OpenPrivacyLink)
        .operation("OpenLumvarraAd", &MainMenu::OpenLumvarraAd)
        .operation("OpenTolliskAd", &MainMenu::OpenTolliskAd)
        .operation("OpenQuibletAd", &MainMenu::OpenQuibletAd)
        .operation("IsTest", &MainMenu::IsTest)
        .operation("PlayAudioButton", &MainMenu::PlayAudioButton)
        .operation("LevelSelectionFunction", &MainMenu::LevelSelectionFunction)
        .operation("LevelSelectionClose", &MainMenu::LevelSelectionClose)
        .operation("LevelSelectionNext", &MainMenu::LevelSelectionNext)
        .operation("LevelSelectionBack", &MainMenu::LevelSelectionBack)
        .operation("LoadLevel", &MainMenu::LoadLevel);
}

void MainMenu::Start() {
    engine::time().set_time_scale(1.0f);

    // Only a stored 1 counts as on; any other value reads as off, here and for music and
    // vibration.
    const bool sound_on = keys::Sound.get() == 1;
    const bool music_on = keys::Music.get() == 1;

    // A volume never stored follows its switch: full when on, silent when off.
    if (ButtonClickSound)
        ButtonClickSound->volume = keys::GameSounds.get_or(sound_on ? 1.0f : 0.0f);
    Sound = sound_on;
    show_switch_icon(SoundONOff, sound_on);

    if (MusicSound) MusicSound->volume = keys::GameMusic.get_or(music_on ? 1.0f : 0.0f);
    Music = music_on;
    show_switch_icon(MusicONOff, music_on);

    Vibration = keys::Vibrate.get() == 1;
    show_switch_icon(VibrateON, Vibration);

    // The key works once: LevelSelectionFunction sets it back to 0, so the next menu start shows
    // the main panel unless the key has been set again.
    if (keys::ComesFromGamePlay.get() != 0) {
        LevelSelectionFunction();
    } else {
        set_shown(MainMenuPanel, true);
        set_shown(LevelSelection, false);
    }

    // The marker of the next level to play; from level 100 on, level 100's.
    const int current = keys::CurrentLevel.get();
    // The count of completed levels is also the zero-based index of the next one: 4 completed
    // shows Current[4], on level 5, and 100 is cut to index 99. A negative count matches no
    // element and shows no marker.
    set_shown(element(Current, std::min(current, kLevelCount - 1)), true);

    ShowRedDot();
    send_event("main_menu_screen");
}

void MainMenu::PlayAudioButton() {
    if (Sound && ButtonClickSound) ButtonClickSound->Play();
}

void MainMenu::PlayClick() {
    PlayAudioButton();
    start_sequence(Play());
}

engine::Sequence MainMenu::Play() {
    co_await engine::wait_seconds(kLeaveSeconds);
    // At most the last level; a stored level below 0 (a damaged store) plays the first level
    // rather than loading the menu or the splash. The sum saturates: the store may hold anything.
    const int index = saturating_add(keys::CurrentLevel.get(), kFirstLevelBuildOffset);
    // Stored 0 gives index 2, level 1; 99 gives 101, level 100; 100 gives 102, cut to 101; -5
    // gives -3, raised to 2.
    engine::scenes().load_async(std::clamp(index, kFirstLevelBuildOffset, kLastLevelBuildIndex));
}

void MainMenu::show_switch_icon(const std::vector<engine::Ref<engine::GameObject>>& icons,
                                bool on) {
    // On hides element 0 and shows element 1; off does the reverse. A list with fewer than two
    // icons just has nothing to switch for the absent one.
    set_shown(element(icons, on ? 0 : 1), false);
    set_shown(element(icons, on ? 1 : 0), true);
}

// Switch and volume are stored under separate keys because Start reads them separately, so both
// have to be written on each change.
void MainMenu::SoundFunc(bool on) {
    if (on) {
        show_switch_icon(SoundONOff, true);
        Volume = 1.0f;
        keys::GameSounds.set(1.0f);
        keys::Sound.set(1);
    } else {
        Volume = 0.0f;
        show_switch_icon(SoundONOff, false);
        keys::GameSounds.set(0.0f);
        keys::Sound.set(0);
    }
    // The volume first: a click started before it would sound at the old volume, silence when
    // the switch turns sound on.
    if (ButtonClickSound) ButtonClickSound->volume = Volume;
    // Played directly, not through PlayAudioButton: Sound still holds the old state here, and the
    // click for switching on would be swallowed.
    if (on && ButtonClickSound) ButtonClickSound->Play();  // the switch's own click, heard at once
    Sound = on;
}

void MainMenu::MusicFunc(bool on) {
    if (on) {
        show_switch_icon(MusicONOff, true);
        MusicVol = 1.0f;
        keys::GameMusic.set(1.0f);
        keys::Music.set(1);
        // The source still has its old volume at this point; the assignment after the branches
        // raises it to 1 within the same call.
        if (MusicSound) MusicSound->Play();
    } else {
        // Switching off only mutes the source; it is not stopped.
        MusicVol = 0.0f;
        show_switch_icon(MusicONOff, false);
        keys::GameMusic.set(0.0f);
        keys::Music.set(0);
    }
    // This click obeys the sound switch, so toggling music makes no click while sound effects are
    // off.
    PlayAudioButton();
    if (MusicSound) MusicSound->volume = MusicVol;
    Music = on;
}

void MainMenu::VibrateFunc(bool on) {
    show_switch_icon(VibrateON, on);
    keys::Vibrate.set(on ? 1 : 0);
    PlayAudioButton();
    Vibration = on;
}

void MainMenu::HandsShopFunction() {
    set_shown(MainMenuPanel, false);
    set_shown(HandsShop, true);
    // Opening the shop uses up the notice: with the key at 0, ShowRedDot leaves the badge alone at
    // the next menu start.
    keys::NewHandUnlocked.set(0);
    set_shown(ShopRedDot, false);
    send_event("hands_shop_btn_clicked");
}

void MainMenu::HandsShopClose() {
    PlayAudioButton();
    set_shown(MainMenuPanel, true);
    set_shown(HandsShop, false);
}

void MainMenu::DailyRewardFunction() {
    set_shown(MainMenuPanel, false);
    set_shown(DailyRewards, true);
}

void MainMenu::DailyRewardClose() {
    PlayAudioButton();
    set_shown(MainMenuPanel, true);
    set_shown(DailyRewards, false);
}

void MainMenu::OpenPrivacyLink() {
    PlayAudioButton();
    start_sequence(PrivacyPolicy());
}

void MainMenu::OpenLumvarraAd() {
    PlayAudioButton();
    start_sequence(OpenDrevokAd());
}

void MainMenu::OpenTolliskAd() {
    PlayAudioButton();
    start_sequence(OpenTolvekAd());
}

void MainMenu::OpenQuibletAd() {
    PlayAudioButton();
    start_sequence(OpenQuiblet());
}

// The three ad sequences follow the same pattern: wait, then pass one link setting to leave_for.
// The setting is read after the pause, not when the button is pressed.
engine::Sequence MainMenu::PrivacyPolicy() {
    co_await engine::wait_seconds(kLeaveSeconds);
    leave_for(PrivacyPolicyLink);
}

engine::Sequence MainMenu::OpenDrevokAd() {
    co_await engine::wait_seconds(kLeaveSeconds);
    leave_for(LumvarraAdLink);
}

engine::Sequence MainMenu::OpenTolvekAd() {
    co_await engine::wait_seconds(kLeaveSeconds);
    leave_for(TolliskAdLink);
}

engine::Sequence MainMenu::OpenQuiblet() {
    co_await engine::wait_seconds(kLeaveSeconds);
    leave_for(QuibletAdLink);
}

void MainMenu::leave_for(const std::string& address) {
    auto ads = adsManager::Instance;
    if (!ads) return;
    // The player leaves on purpose: coming back must not greet them with an app-open ad.
    ads->AppOpenAdToLoad = true;
    // Opened last, so the flag is already in place when the app is left.
    platform::UrlOpener::Open(address);
}

void MainMenu::IsTest() {
    engine::scenes().load("istest");
}

void MainMenu::ShowRedDot() {
    // This can only turn the badge on; HandsShopFunction is what hides it.
    if (keys::NewHandUnlocked.get() == 1) set_shown(ShopRedDot, true);
}

int MainMenu::page_of_next_level(int current_level) {
    // Integer division gives the page: 14 completed levels give page 0, 15 give page 1 and 100
    // give page 6. The clamp covers odd stored values: 120 would give 8 and becomes 6, and -20
    // gives -1 and becomes 0.
    return std::clamp(current_level / kLevelsPerPage, 0, kPageCount - 1);
}

void MainMenu::LevelSelectionFunction() {
    set_shown(MainMenuPanel, false);
    set_shown(LevelSelection, true);
    keys::ComesFromGamePlay.set(0);
    show_page(page_of_next_level(keys::CurrentLevel.get()));
}

void MainMenu::LevelSelectionClose() {
    PlayAudioButton();
    set_shown(MainMenuPanel, true);
    set_shown(LevelSelection, false);
}

void MainMenu::LevelSelectionNext() {
    PlayAudioButton();
    start_sequence(SelectLevelGridNext());
}

void MainMenu::LevelSelectionBack() {
    PlayAudioButton();
    start_sequence(SelectLevelGridBack());
}

engine::Sequence MainMenu::SelectLevelGridNext() {
    // Page 6 wraps round to page 0. When no page is visible, visible_page returns -1 and nothing
    // changes.
    if (const int page = visible_page(); page >= 0) show_page((page + 1) % kPageCount);
    co_return;
}

engine::Sequence MainMenu::SelectLevelGridBack() {
    // Adding kPageCount first keeps the left side of % from going negative: page 0 gives 6 % 7 =
    // 6, whereas (0 - 1) % 7 is -1 in C++.
    if (const int page = visible_page(); page >= 0) show_page((page + kPageCount - 1) % kPageCount);
    co_return;
}

void MainMenu::LoadLevel(const std::string& _name) {
    PlayAudioButton();
    // Kept in a member because LoadToPlay reads the name after its pause, when the string behind
    // the reference may be gone.
    _levelname = _name;
    start_sequence(LoadToPlay());
}

engine::Sequence MainMenu::LoadToPlay() {
    // A picked level is played as a normal level, outside the endless mode.
    keys::GameComplete.set(0);
    // Both keys are stored before the pause, so they are in place by the time the scene load
    // starts.
    keys::AfterHund.set(100);
    co_await engine::wait_seconds(kLeaveSeconds);
    engine::scenes().load_async(_levelname);
}

void MainMenu::show_page(int page) {
    for (int p = 0; p < kPageCount; ++p) {
        // The chosen page is skipped, so it is not switched off and on again when it is already
        // showing.
        if (p == page) continue;
        set_shown(element(LevelsShows, p), false);
        set_shown(element(DotsShows, p), false);
    }
    set_shown(element(LevelsShows, page), true);
    set_shown(element(DotsShows, page), true);
}

int MainMenu::visible_page() const {
    // If several pages are active the lowest index wins, and the show_page call that follows hides
    // the others.
    for (int p = 0; p < kPageCount; ++p)
        if (auto page = element(LevelsShows, p); page && page->active_in_hierarchy()) return p;
    return -1;
}

void MainMenu::send_event(const std::string& name) {
    // Without an ad manager the event is dropped, and the menu carries on.
    if (auto ads = adsManager::Instance) ads->SendLogs(name);
}

}  // namespace game
