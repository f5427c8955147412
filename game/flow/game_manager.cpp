/*
 * Runs a level scene from its start to the way out. Start sets up switches, label, panels and the
 * zoom target; CompleteLevel or FailedLevel then marks the rope, decides on an interstitial and
 * ends in show_result_panel, whose LevelComplete flag lets LateUpdate zoom the camera out. The
 * buttons lead on to another level, a reload or the menu. Progress is kept in stored keys and the
 * count of losses in the ad manager, not in this object.
 */
#include "flow/game_manager.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "flow/saturating.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/main_menu.hpp"
#include "gameplay/rope.hpp"
#include "platform/analytics.hpp"
#include "platform/device.hpp"
#include "services/ads_manager.hpp"

namespace game {

engine::Ref<GameManager> GameManager::_instance;

namespace {

// The scene whose camera is zoomed out to a fixed size rather than its own plus 4.
constexpr int kFixedZoomBuildIndex = 18;
constexpr float kFixedZoomSize = 8.0f;
constexpr float kZoomOutMargin = 4.0f;
// From the last of the 100 levels on, the game plays random levels of this range.
constexpr int kLastLevel = 100;
constexpr int kEndlessFirstBuildIndex = 30;
constexpr int kEndlessLastBuildIndex = 99;
// Interstitials are never considered while the last completed level is at most this.
constexpr int kFirstLevelWithAds = 2;
// The pause before a loss's show check depends on this fixed divisor, not on the pacing values.
constexpr int kFailPauseDivisor = 3;
constexpr double kResultSeconds = 1.0;
constexpr double kNoAdManagerSeconds = 0.4;
constexpr double kInterstitialLeadSeconds = 1.0;
constexpr double kLeaveSeconds = 0.1;

std::string upper_case(std::string text) {
    // The lambda takes an unsigned char because toupper is undefined for negative values other
    // than EOF, which a plain char may hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Read from the store on each call, so a sequence that asks again after a wait gets the current
// value. In this class only NextLevel writes it.
int last_completed_level() {
    return keys::CurrentLevel.get();
}

/// Neither running back with the goal nor stopped by a hazard: the level may be left.
bool hand_is_free() {
    // A scene without a rope counts as free, so the menu stays reachable there.
    auto rope = Rope::_instance;
    return !rope || (!rope->ResetHandPosition && !rope->LevelFail);
}

}  // namespace

// Tells whether a level is due for an ad: level 6 with frequency 3 gives 0 and is due, level 7
// gives 1 and is not. Frequency 0 returns the level itself, which the callers have already
// required to be above 2, so no level is due and nothing is divided by zero.
int pacing_mod(int x, int f) {
    if (f == 0) return x;
    if (f == -1) return 0;  // also keeps INT_MIN % -1 defined
    return x % f;
}

void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
    t.setting("GamePlay", &GameManager::GamePlay)
        .setting("GameComplete", &GameManager::GameComplete)
        .setting("GameFailed", &GameManager::GameFailed)
        .setting("LevelNo", &GameManager::LevelNo)
        .setting("_LevelHandler", &GameManager::_LevelHandler)
        .state("LevelComplete", &GameManager::LevelComplete)
        .state("TargetOrthosize", &GameManager::TargetOrthosize)
        .state("LerpTime", &GameManager::LerpTime)
        .setting("PlayButtonSound", &GameManager::PlayButtonSound)
        .state("panel", &GameManager::panel)
        .static_field("_instance", &GameManager::_instance)
        .operation("NextLevel", &GameManager::NextLevel)
        .operation("Restart", &GameManager::Restart)
        .operation("Home", &GameManager::Home)
        .operation("LeaveLevel", &GameManager::LeaveLevel)
        .operation("SkipLevel", &GameManager::SkipLevel)
        .operation("Hint", &GameManager::Hint)
        .operation("SendLogs", &GameManager::SendLogs);
}

void GameManager::Start() {
    _instance = engine::Ref<GameManager>(this);

    MainMenu::Sound = keys::Sound.get() == 1;
    MainMenu::Music = keys::Music.get() == 1;
    MainMenu::Vibration = keys::Vibrate.get() == 1;

    engine::time().set_time_scale(1.0f);

    if (LevelNo) {
        // Once the game is complete, levels come in random order and their names no longer tell
        // progress, so the label shows the AfterHund counter that NextLevel raises.
        if (keys::GameComplete.get() == 1)
            LevelNo->text = "Level " + std::to_string(keys::AfterHund.get());
        else if (_LevelHandler)
            LevelNo->text = upper_case(_LevelHandler->LevelName);
    }

    if (GamePlay) GamePlay->set_active(true);
    if (_LevelHandler && !_LevelHandler->GamePlay.empty() && _LevelHandler->GamePlay[0])
        _LevelHandler->GamePlay[0]->set_active(true);
    if (GameComplete) GameComplete->set_active(false);
    if (GameFailed) GameFailed->set_active(false);

    // The target is taken from the camera before any zoom has moved it: a size of 5 gives 9, while
    // the fixed scene gets 8 whatever its camera has. Without a main camera the target keeps its
    // value.
    if (engine::scenes().active_build_index() == kFixedZoomBuildIndex)
        TargetOrthosize = kFixedZoomSize;
    else if (engine::Camera* camera = engine::Camera::main())
        TargetOrthosize = camera->orthographicSize + kZoomOutMargin;

    engine::input().set_multi_touch_enabled(false);
}

void GameManager::LateUpdate() {
    if (!LevelComplete) return;
    engine::Camera* camera = engine::Camera::main();
    // A camera that is already wider than the target is left alone, so this only ever zooms out.
    if (!camera || camera->orthographicSize > TargetOrthosize) return;
    // Each frame covers the share t of the distance left: with LerpTime 2 and a frame of 0.02 s, t
    // is 0.04 and a size of 5 heading for 9 becomes 5.16. The bound of 1 makes a very long frame
    // land on the target instead of beyond it.
    const float t = std::clamp(LerpTime * engine::time().delta_time(), 0.0f, 1.0f);
    camera->orthographicSize += (TargetOrthosize - camera->orthographicSize) * t;
}

// ---- outcome sequences -----------------------------------------------------------------------
// Both run on the level handler's object and end with it; the engine also ends them when this
// manager is destroyed. The ad manager may go away during a wait, so it is looked up afresh
// after each one.

engine::Sequence GameManager::CompleteLevel() {
    if (auto rope = Rope::_instance) rope->PlayerState = Player::Completed;
    // A win ends the run of losses that FailedLevel counts towards its interstitial.
    if (auto ads = adsManager::Instance) ads->failCount = 0;

    // Offline, no ad is considered and the panel follows after one second.
    if (!platform::Device::internetReachable()) {
        co_await engine::wait_seconds(kResultSeconds);
        show_result_panel(LevelOutcome::Won);
        co_return;
    }

    if (auto ads = adsManager::Instance) {
        const int level = last_completed_level();
        // The extra second is spent only when the level is due and an interstitial is ready. The
        // panel then comes after 2 s in all, otherwise after 1 s, and without an ad manager after
        // 1.4 s.
        if (ads->isDataFetched && level > kFirstLevelWithAds &&
            pacing_mod(level, ads->interstitialWinFrequency) == 0 && ads->interstitial_ready())
            co_await engine::wait_seconds(kInterstitialLeadSeconds);
    } else {
        co_await engine::wait_seconds(kNoAdManagerSeconds);
    }

    // Decided afresh from current values, since the wait above may have changed the settings or
    // removed the ad manager.
    if (auto ads = adsManager::Instance) {
        const int level = last_completed_level();
        if (ads->isDataFetched && level > kFirstLevelWithAds &&
            pacing_mod(level, ads->interstitialWinFrequency) == 0 && ads->isInterstitialWinEnabled)
            ads->ShowInterstitialAd();
    }
    co_await engine::wait_seconds(kResultSeconds);
    show_result_panel(LevelOutcome::Won);
}

engine::Sequence GameManager::FailedLevel() {
    if (auto rope = Rope::_instance) rope->PlayerState = Player::Failed;
    // Counted before the connection and level tests, so losses offline or in the first levels add
    // up too.
    if (auto ads = adsManager::Instance) ++ads->failCount;

    if (!platform::Device::internetReachable()) {
        co_await engine::wait_seconds(kResultSeconds);
        show_result_panel(LevelOutcome::Lost);
        co_return;
    }

    if (auto ads = adsManager::Instance) {
        const int level = last_completed_level();
        if (level > kFirstLevelWithAds && pacing_mod(level, kFailPauseDivisor) == 0 &&
            ads->interstitial_ready())
            co_await engine::wait_seconds(kInterstitialLeadSeconds);
    } else {
        co_await engine::wait_seconds(kNoAdManagerSeconds);
    }

    if (auto ads = adsManager::Instance) {
        // With a frequency of 3 the third loss shows the ad and the count starts again at 0. The
        // test is "at least" because the count may have passed the frequency while no ad was
        // allowed.
        if (last_completed_level() > kFirstLevelWithAds && ads->isDataFetched &&
            ads->isInterstitialFailEnabled && ads->failCount >= ads->interstitialFailFrequency) {
            ads->failCount = 0;
            ads->ShowInterstitialAd();
        }
    }
    co_await engine::wait_seconds(kResultSeconds);
    show_result_panel(LevelOutcome::Lost);
}

void GameManager::show_result_panel(LevelOutcome outcome) {
    if (GamePlay) GamePlay->set_active(false);
    // Set for a loss as well as a win, so the camera zooms out behind either panel.
    LevelComplete = true;
    panel_ = outcome;
    if (outcome == LevelOutcome::Won) {
        if (GameComplete) GameComplete->set_active(true);
        // The win is recorded as soon as the panel shows, so it does not depend on which button is
        // pressed next.
        if (_LevelHandler) keys::LevelCompleted(_LevelHandler->LevelName).set(1);
        return;
    }
    if (GameFailed) GameFailed->set_active(true);
    // Names the level being played, one after the last completed: a stored 4 logs
    // "level_failed_5". The saturating addition keeps a damaged, very large stored value from
    // overflowing.
    if (auto ads = adsManager::Instance)
        ads->SendLogs("level_failed_" + std::to_string(saturating_add(last_completed_level(), 1)));
}

// ---- buttons ---------------------------------------------------------------------------------

void GameManager::play_click() {
    if (MainMenu::Sound && PlayButtonSound) PlayButtonSound->Play();
}

// Below a stored level of 100 the next scene in build order is loaded. From 100 on the game is
// marked complete, the AfterHund counter goes up by one and a random scene with build index 30 to
// 99 follows, which may be the same one again.
void GameManager::NextLevel(const std::string& /*_name*/) {
    play_click();
    if (last_completed_level() < kLastLevel) {
        if (_LevelHandler) {
            // A completed game keeps its stored level; just the mark for this level is written
            // then.
            if (keys::GameComplete.get() != 1) keys::CurrentLevel.set(_LevelHandler->Level);
            keys::LevelCompleted(_LevelHandler->LevelName).set(1);
        }
        engine::scenes().load_async(engine::scenes().active_build_index() + 1);
        return;
    }
    keys::GameComplete.set(1);
    keys::AfterHund.set(saturating_add(keys::AfterHund.get(), 1));
    engine::scenes().load_async(
        engine::random().range_int_inclusive(kEndlessFirstBuildIndex, kEndlessLastBuildIndex));
}

void GameManager::Restart() {
    play_click();
    start_sequence(reload());
}

engine::Sequence GameManager::reload() {
    co_await engine::wait_seconds(kLeaveSeconds);
    engine::scenes().load(engine::scenes().active_build_index());
}

// The stored flag and the time scale are set even while the hand is busy; the click sound and,
// after the wait, the way to the menu depend on it being free.
void GameManager::Home() {
    keys::ComesFromGamePlay.set(1);
    engine::time().set_time_scale(1.0f);
    if (hand_is_free()) play_click();
    start_sequence(HomeChalo());
}

engine::Sequence GameManager::HomeChalo() {
    co_await engine::wait_seconds(kLeaveSeconds);
    // Asked again because the hand may have been caught or sent back during the wait; the tap then
    // leads nowhere.
    if (hand_is_free()) engine::scenes().load_async("MainMenu");
}

void GameManager::LeaveLevel() {
    keys::ComesFromGamePlay.set(1);
    engine::time().set_time_scale(1.0f);
    play_click();
    start_sequence(LeaveForMenu());
}

// Unlike HomeChalo this does not ask for a free hand, so LeaveLevel gets out of a level in which
// the hand is stopped.
engine::Sequence GameManager::LeaveForMenu() {
    co_await engine::wait_seconds(kLeaveSeconds);
    engine::scenes().load_async("MainMenu");
}

void GameManager::SkipLevel() {
    if (_LevelHandler) _LevelHandler->Level_Complete();
}

void GameManager::Hint() {
    if (auto rope = Rope::_instance) rope->ShowHint();
}

// Events are dropped without a message when there is no ad manager or its canShowAds is off. A
// standard exception from the service ends in the log, so the caller carries on.
void GameManager::SendLogs(const std::string& _event) {
    auto ads = adsManager::Instance;
    if (!ads || !ads->canShowAds) return;
    try {
        platform::Analytics::current().LogEvent(_event);
    } catch (const std::exception& e) {
        engine::log::error("Error sending log event: {}", e.what());
    }
}

}  // namespace game
