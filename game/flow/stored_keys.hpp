#pragma once
// Every key the game keeps in the preference store, with its kind and the value a reader gets
// while it is absent. This is the only place that spells a key: everything else reads and writes
// through these constants, e.g. `keys::CurrentLevel.get()` or `keys::AfterHund.set(101)`.
//
// Readers that name another default for an absent key than the table's (the daily reward's
// "Sound", the menu's volumes) use `get_or(fallback)`.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/runtime.hpp"
#include "engine/store/prefs.hpp"

namespace game {

/// An integer key. `Name` is std::string_view for the fixed keys and std::string for keys
/// built at run time (one per level, one per collection item).
template <typename Name>
struct BasicIntKey {
    Name name;
    std::int32_t absent = 0;

    std::int32_t get() const { return get_or(absent); }
    std::int32_t get_or(std::int32_t fallback) const {
        return engine::prefs().GetInt(std::string(name), fallback);
    }
    void set(std::int32_t value) const { engine::prefs().SetInt(std::string(name), value); }
    bool exists() const { return engine::prefs().HasKey(std::string(name)); }
    void remove() const { engine::prefs().DeleteKey(std::string(name)); }
};

struct FloatKey {
    std::string_view name;
    float absent = 0.0f;

    float get() const { return get_or(absent); }
    float get_or(float fallback) const {
        return engine::prefs().GetFloat(std::string(name), fallback);
    }
    void set(float value) const { engine::prefs().SetFloat(std::string(name), value); }
    bool exists() const { return engine::prefs().HasKey(std::string(name)); }
    void remove() const { engine::prefs().DeleteKey(std::string(name)); }
};

struct TextKey {
    std::string_view name;
    std::string_view absent;

    std::string get() const { return get_or(std::string(absent)); }
    std::string get_or(const std::string& fallback) const {
        return engine::prefs().GetString(std::string(name), fallback);
    }
    void set(const std::string& value) const {
        engine::prefs().SetString(std::string(name), value);
    }
    /// The stored text without a copy, or null; valid until the next write to the store.
    const std::string* find() const { return engine::prefs().FindString(std::string(name)); }
    bool exists() const { return engine::prefs().HasKey(std::string(name)); }
    void remove() const { engine::prefs().DeleteKey(std::string(name)); }
};

using IntKey = BasicIntKey<std::string_view>;
using RuntimeIntKey = BasicIntKey<std::string>;

namespace keys {

// Progress.
/// Number of the last level completed.
inline constexpr IntKey CurrentLevel{"CurrentLevel", 0};
/// 1 while the endless mode after level 100 runs.
inline constexpr IntKey GameComplete{"GameComplete", 0};
/// Running level number of the endless mode.
inline constexpr IntKey AfterHund{"AfterHund", 100};
/// 1 = the main menu opens on the level selection grid.
inline constexpr IntKey ComesFromGamePlay{"ComesFromGamePlay", 0};
/// 1 = the level stored under this name (a level's LevelName, which is also the name of its
/// level-selection button) has been completed.
inline RuntimeIntKey LevelCompleted(std::string_view level_name) {
    return {std::string(level_name), 0};
}

// First run and consent.
/// The player has been past the splash or has started a level.
inline constexpr IntKey FirstTimeInstallOnDevice{"FirstTimeInstallOnDevice", 0};
/// The privacy notice was accepted.
inline constexpr IntKey FirstTimeInstall{"FirstTimeInstall", 0};
/// The consent flow's first-run record.
inline constexpr IntKey First{"First", 0};
/// 1 = the consent flow is skipped.
inline constexpr IntKey UserAlowedConsent{"UserAlowedConsent", 0};
/// Present once consent has been obtained; only its presence is tested (`exists()`).
inline constexpr IntKey ConsentObtained{"consentobtained", 0};

// Settings.
/// 1 = sound effects on. The daily reward reads an absent key as 1: `get_or(1)`.
inline constexpr IntKey Sound{"Sound", 0};
/// 1 = music on.
inline constexpr IntKey Music{"Music", 0};
/// 1 = vibration on.
inline constexpr IntKey Vibrate{"Vibrate", 0};
/// Sound-effects volume. The menu reads an absent key as 1.0 when "Sound" is 1, else 0.0.
inline constexpr FloatKey GameSounds{"GameSounds", 0.0f};
/// Music volume. The menu reads an absent key as 1.0 when "Music" is 1, else 0.0.
inline constexpr FloatKey GameMusic{"GameMusic", 0.0f};

// Hand collection and daily rewards.
/// Id of the selected hand.
inline constexpr TextKey ShopSelectedItemId{"shop_selected_item_id", "0"};
/// Completed rewarded videos for one collection item.
inline RuntimeIntKey ShopItemAds(std::string_view item_id) {
    return {"shop_item_" + std::string(item_id) + "_ads", 0};
}
/// Hand ids won in the calendar, as JSON; absent = an empty list.
inline constexpr TextKey ClaimedHands{"claimedHands", ""};
/// The current week of rewards, as JSON; absent = a new week is generated.
inline constexpr TextKey WeeklyRewards{"weeklyRewards", ""};
/// 0-based index of the next day to claim; 7 = the week is finished.
inline constexpr IntKey CurrentRewardDay{"currentRewardDay", 0};
/// Moment of the last claim; absent = never claimed.
inline constexpr TextKey LastClaimedTime{"lastClaimedTime", ""};
/// 1 = the current claim window is used up.
inline constexpr IntKey IsVideoWatched{"isVideoWatched", 0};
/// Free hints left.
inline constexpr IntKey HintBoostCount{"hintBoostCount", 1};
/// A newly won hand waits in the collection.
inline constexpr IntKey NewHandUnlocked{"NewHandUnlocked", 1};

// Revenue reporting.
/// Ad revenue accumulated and not yet reported, a decimal number with "." as decimal point.
inline constexpr TextKey RevenueAdd{"revenue_add", "0"};

/// Writes every value stored so far to disk now.
inline void save() {
    engine::prefs().Save();
}

}  // namespace keys
}  // namespace game
