#pragma once
// The main menu's controller. Its class-level switches are the game's audio and vibration
// settings: sound effects play only while Sound is set, the device vibrates only while
// Vibration is set. They are false until the menu or a level has started and loaded them from
// the store.
//
// The menu shows one panel at a time (main, level selection, hands shop, daily rewards); the
// level selection is a ring of seven pages of level buttons with a dot per page.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/sequence.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class MainMenu : public engine::Component {
  public:
    static inline bool Sound = false;
    static inline bool Music = false;
    static inline bool Vibration = false;

    /// Pages of the level grid; page p holds levels 15p + 1 to 15p + 15.
    static constexpr int kPageCount = 7;
    static constexpr int kLevelsPerPage = 15;
    static constexpr int kLevelCount = 100;

    /// Sound-effects volume last set by the sound toggle.
    float Volume = 0.0f;
    /// Music volume last set by the music toggle.
    float MusicVol = 0.0f;
    engine::Ref<engine::AudioSource> ButtonClickSound;
    engine::Ref<engine::AudioSource> MusicSound;
    /// Icons of the toggles: element 0 is the off icon, element 1 the on icon.
    std::vector<engine::Ref<engine::GameObject>> SoundONOff;
    std::vector<engine::Ref<engine::GameObject>> MusicONOff;
    std::vector<engine::Ref<engine::GameObject>> VibrateON;
    engine::Ref<engine::GameObject> MainMenuPanel;
    engine::Ref<engine::GameObject> LevelSelection;
    engine::Ref<engine::GameObject> HandsShop;
    engine::Ref<engine::GameObject> DailyRewards;
    /// Next-level markers: element i sits on the button of level i + 1.
    std::vector<engine::Ref<engine::GameObject>> Current;
    std::vector<engine::Ref<engine::GameObject>> LevelsShows;
    std::vector<engine::Ref<engine::GameObject>> DotsShows;
    engine::Ref<engine::GameObject> ShopRedDot;
    /// Scene name of the level picked last in the grid.
    std::string _levelname;

    // Addresses of the outside links.
    std::string PrivacyPolicyLink;
    std::string LumvarraAdLink;
    std::string TolliskAdLink;
    std::string QuibletAdLink;

    static void describe(engine::TypeBuilder<MainMenu>& t);

    /// Menu start: normal speed, the switches, volumes and icons from the store, the panel to
    /// open, the next-level marker and the shop's badge; then "main_menu_screen".
    void Start() override;

    /// The Play button: the click, then the next level to play after 0.1 s.
    void PlayClick();
    /// Plays the click when sound is on.
    void PlayAudioButton();

    // Toggles; the argument is the new state.
    void SoundFunc(bool on);
    void MusicFunc(bool on);
    void VibrateFunc(bool on);

    // Panels.
    void HandsShopFunction();
    void HandsShopClose();
    void DailyRewardFunction();
    void DailyRewardClose();

    // Outside links: the click, then after 0.1 s the ad manager is told that the app is left
    // on purpose and the address is opened.
    void OpenPrivacyLink();
    void OpenLumvarraAd();
    void OpenTolliskAd();
    void OpenQuibletAd();

    /// Loads the test scene "istest".
    void IsTest();
    /// Shows the shop button's badge while a newly won hand waits.
    void ShowRedDot();

    // Level selection.
    /// Opens the level selection on the page of the next level to play.
    void LevelSelectionFunction();
    void LevelSelectionClose();
    void LevelSelectionNext();
    void LevelSelectionBack();
    /// A level button: the click, then the scene `_name` 0.1 s later, as a normal level.
    void LoadLevel(const std::string& _name);

    /// The page holding the next level after `current_level` completed ones.
    static int page_of_next_level(int current_level);

  private:
    engine::Sequence Play();
    engine::Sequence SelectLevelGridNext();
    engine::Sequence SelectLevelGridBack();
    engine::Sequence LoadToPlay();
    engine::Sequence PrivacyPolicy();
    engine::Sequence OpenDrevokAd();
    engine::Sequence OpenTolvekAd();
    engine::Sequence OpenQuiblet();

    /// Flags the ad manager and opens `address`; opens nothing without an ad manager.
    void leave_for(const std::string& address);
    /// Shows page `page` and its dot, and hides the other pages and dots.
    void show_page(int page);
    /// The first visible page, or -1.
    int visible_page() const;
    /// Shows the on or off icon of a toggle.
    static void show_switch_icon(const std::vector<engine::Ref<engine::GameObject>>& icons,
                                 bool on);
    void send_event(const std::string& name);
};

}  // namespace game
