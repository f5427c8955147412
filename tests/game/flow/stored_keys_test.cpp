// The table of stored keys: exact names, the value a reader gets while a key is absent, and
// the typed reads and writes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.hpp"
#include "engine/store/prefs.hpp"
#include "flow/stored_keys.hpp"

namespace game {
namespace {

// One row of the table: the key object, the exact text it must be stored under, and what get
// returns while nothing is stored.
struct IntKeyCase {
    IntKey key;
    const char* name;
    int absent;
};

TEST(StoredKeys, IntegerKeysHaveTheirNamesAndAbsentValues) {
    // The keys are global and take no runtime, yet they read and write the store of this one. It
    // has to exist before a key is used, and a new one starts with no keys stored.
    engine::Runtime rt;
    const IntKeyCase cases[] = {
        {keys::CurrentLevel, "CurrentLevel", 0},
        {keys::GameComplete, "GameComplete", 0},
        {keys::AfterHund, "AfterHund", 100},
        {keys::ComesFromGamePlay, "ComesFromGamePlay", 0},
        {keys::FirstTimeInstallOnDevice, "FirstTimeInstallOnDevice", 0},
        {keys::FirstTimeInstall, "FirstTimeInstall", 0},
        {keys::First, "First", 0},
        {keys::UserAlowedConsent, "UserAlowedConsent", 0},
        {keys::ConsentObtained, "consentobtained", 0},
        {keys::Sound, "Sound", 0},
        {keys::Music, "Music", 0},
        {keys::Vibrate, "Vibrate", 0},
        {keys::CurrentRewardDay, "currentRewardDay", 0},
        {keys::IsVideoWatched, "isVideoWatched", 0},
        {keys::HintBoostCount, "hintBoostCount", 1},
        {keys::NewHandUnlocked, "NewHandUnlocked", 1},
    };
    // The order counts: absence is checked before the write and again after the removal. The value
    // 42 differs from every absent value and from the -1 fallback, so a write under a wrong name
    // cannot pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_FALSE(c.key.exists());
        EXPECT_EQ(c.key.get(), c.absent);
        c.key.set(42);
        EXPECT_EQ(rt.prefs().GetInt(c.name, -1), 42) << "written under its exact name";
        EXPECT_EQ(c.key.get(), 42);
        c.key.remove();
        EXPECT_FALSE(c.key.exists());
    }
}

TEST(StoredKeys, FloatAndTextKeysHaveTheirNamesAndAbsentValues) {
    engine::Runtime rt;
    EXPECT_EQ(keys::GameSounds.name, "GameSounds");
    EXPECT_EQ(keys::GameMusic.name, "GameMusic");
    EXPECT_EQ(keys::GameSounds.get(), 0.0f);
    EXPECT_EQ(keys::GameMusic.get_or(1.0f), 1.0f);
    keys::GameMusic.set(0.5f);
    EXPECT_EQ(rt.prefs().GetFloat("GameMusic"), 0.5f);

    const struct {
        TextKey key;
        const char* name;
        const char* absent;
    } texts[] = {
        {keys::ShopSelectedItemId, "shop_selected_item_id", "0"},
        {keys::ClaimedHands, "claimedHands", ""},
        {keys::WeeklyRewards, "weeklyRewards", ""},
        {keys::LastClaimedTime, "lastClaimedTime", ""},
        {keys::RevenueAdd, "revenue_add", "0"},
    };
    // The absent text is checked before "x" is written, and the read goes through the store by
    // name to confirm where it landed.
    for (const auto& c : texts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.get(), c.absent);
        c.key.set("x");
        EXPECT_EQ(rt.prefs().GetString(c.name), "x");
    }
}

TEST(StoredKeys, KeysMadeAtRunTimeFollowTheirPattern) {
    engine::Runtime rt;
    // A completion key is the scene's name and nothing more, so renaming a level scene would lose
    // its stored mark.
    EXPECT_EQ(keys::LevelCompleted("Level07").name, "Level07");
    EXPECT_EQ(keys::ShopItemAds("3").name, "shop_item_3_ads");
    keys::LevelCompleted("Level07").set(1);
    EXPECT_EQ(rt.prefs().GetInt("Level07"), 1);
    EXPECT_EQ(keys::LevelCompleted("level07").get(), 0) << "keys compare with case";
}

TEST(StoredKeys, AReaderMayNameItsOwnDefault) {
    engine::Runtime rt;
    // The daily reward treats an absent "Sound" as on; the menu reads it as off.
    EXPECT_EQ(keys::Sound.get(), 0);
    EXPECT_EQ(keys::Sound.get_or(1), 1);
    keys::Sound.set(0);
    // A stored 0 counts as a value and is not taken for a missing key, so sound switched off stays
    // off even for a reader that defaults to on.
    EXPECT_EQ(keys::Sound.get_or(1), 0) << "a stored value wins over any default";
}

TEST(StoredKeys, AKeyStoredUnderAnotherKindReadsAsAbsent) {
    engine::Runtime rt;
    // The text "101" is not converted to a number: get falls back to 100. The key still exists,
    // because exists looks at the name alone, so a true answer does not promise that get returns
    // what was stored.
    rt.prefs().SetString("AfterHund", "101");
    EXPECT_EQ(keys::AfterHund.get(), 100);
    EXPECT_TRUE(keys::AfterHund.exists());
}

}  // namespace
}  // namespace game
