// An outside check reads the game through --state-out: the dumps of the splash, the menu and a
// level must show every field of their components under its own name, and the class-level
// values under "static".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"

namespace app_test {
namespace {

// What one component type must show in a dump. An entry with no fields asks only for its
// class-level values, so the type then needs no instance in the scene.
struct Expected {
    // Used as the key into the dump's "report" object, so the spelling and case must match
    // exactly.
    const char* type;
    std::vector<const char*> fields;
    // Looked up under the type's "static" key, apart from the per-instance fields.
    std::vector<const char*> statics;
};

// One run of the program: the scene to start in and the components expected there on top of those
// in kEverywhere.
struct SceneCase {
    const char* scene;
    std::vector<Expected> components;
};

// Added to the list of each scene. MainMenu has no fields here because its Sound, Music and
// Vibration must show in Splash and Level01 too, while its instance fields are asked for only by
// the MainMenu case below.
const std::vector<Expected> kEverywhere = {
    {"MainMenu", {}, {"Sound", "Music", "Vibration"}},
    {"adsManager",
     {"BannerAdID",
      "isBannerEnabled",
      "InterstitialAdID",
      "isInterstitialWinEnabled",
      "interstitialWinFrequency",
      "isInterstitialFailEnabled",
      "interstitialFailFrequency",
      "RewardedVideoAdID",
      "isRewardedEnabled",
      "RectBannerAdID",
      "IsShowTestAds",
      "ShowDebugLogs",
      "isRectBannerAdVisible",
      "isBannerVisible",
      "isRewardedVideoAdLoaded",
      "myBannerView",
      "_interstitialAd",
      "AppOpenAdToLoad",
      "script",
      "canShowAds",
      "RequestOnce",
      "AdScreen",
      "isDataFetched",
      "failCount",
      "isShopReward",
      "isNextDayDaily",
      "PreviousId"},
     {"Instance"}},
    {"FireBaseInitialization", {}, {"Instance", "CanFireBase"}},
    {"AdsCallingManager", {"inAppHandler", "deviceList"}, {"instance"}},
    {"CanvasHelper",
     {"canvas", "safeAreaTransform"},
     {"helpers", "OnResolutionOrOrientationChanged", "screenChangeVarsInitialized",
      "lastOrientation", "lastResolution", "lastSafeArea"}},
};

// A field renamed or dropped from the dump must be changed here as well. The names are compared as
// exact strings, so odd spellings such as "roko" or "SoundONOff" have to stay as they are.
const SceneCase kScenes[] = {
    {"Splash",
     {{"LoadSceneSplash", {"Loading", "PrivacyPanel", "ClickSound"}, {}},
      {"loadingtext",
       {"loading_text", "loadingvalue", "showloadingvalue", "currentlyloaded", "isLoadedCalled"},
       {}},
      {"Loader", {"Welcome", "Loading", "PrivacyPanel", "ButtonClick"}, {}}}},
    {"MainMenu",
     {{"MainMenu",
       {"Volume", "MusicVol", "ButtonClickSound", "MusicSound", "SoundONOff", "MusicONOff",
        "VibrateON", "MainMenuPanel", "LevelSelection", "HandsShop", "DailyRewards", "Current",
        "LevelsShows", "DotsShows", "ShopRedDot", "_levelname"},
       {"Sound", "Music", "Vibration"}},
      {"LockHandler", {"lockObject"}, {}},
      {"SettingAnimation", {"_animator", "animationtriger", "_MainMenu"}, {}}}},
    {"Level01",
     {{"Rope",
       {"GameStart",
        "PlayerState",
        "player",
        "Complete",
        "LevelComplete",
        "LevelFail",
        "rope",
        "collMask",
        "ChangeRopeColor",
        "_LineRendererMaterial",
        "_LevelHandler",
        "SlideBack",
        "Slide",
        "WrongTouch",
        "ropePositions",
        "speed",
        "Shock",
        "_GameManager",
        "OpenHandFolder",
        "CloseHandFolder",
        "HandSprite",
        "spriteRenderer",
        "mat",
        "ResetHandPosition",
        "startTouchPosition",
        "endTouchPosition",
        "swipeDetected",
        "minCollisionDistance",
        "UseOutline",
        "Wait",
        "roko",
        "ZPoint",
        "Difference",
        "initialPlayerPosition"},
       {"_instance"}},
      {"DraggingHand",
       {"mouseDownPosition", "mouseUpPosition", "minDistanceForSwipe", "rotationSpeed",
        "LockAtPosition"},
       {"OnSwipe"}},
      {"LevelHandler",
       {"Level", "LevelComplete", "LevelFailed", "GamePlay", "LevelName", "LevelCompleteMusic",
        "LevelFailedMusic", "CompleteParticle"},
       {}},
      {"GameManager",
       {"GamePlay", "GameComplete", "GameFailed", "LevelNo", "_LevelHandler", "LevelComplete",
        "TargetOrthosize", "LerpTime", "PlayButtonSound"},
       {"_instance"}},
      {"AdjustCameraSize", {"targetWidth", "transitionDuration"}, {}},
      {"Tutorial_Handler", {"TutorialLine", "GameComplete", "ShowTutorial"}, {}},
      {"ButtonHandler", {"AllButtons"}, {}},
      {"ConfettiHandler", {"ConfettiPrefab"}, {}},
      {"UIRotator", {"rotationSpeed"}, {}}}},
};

// Runs the program once per scene and looks for each expected name in the dump. Only the presence
// of a name is tested, not its value, so a field dumped as null still passes.
TEST(SceneStateFields, EachSceneShowsEveryFieldOfItsComponents) {
    for (const SceneCase& c : kScenes) {
        // The messages below name the type and the field but not the scene; this trace adds it.
        SCOPED_TRACE(c.scene);
        // Made inside the loop so that each scene has its own store and state file, and no run can
        // read what an earlier one left.
        TempDir dir;
        const RunResult r =
            run_grabline(std::string("--headless --scene ") + c.scene + " --frames 5 --prefs " +
                         dir.file("prefs.sqlite") + " --state-out " + dir.file("state.json"));
        // A failed run ends the whole test here, before its state file is read; the scenes after
        // it are not tried.
        ASSERT_EQ(r.exit_code, 0) << r.output;
        const auto state = read_json(dir.file("state.json"));
        const auto& report = state["report"];
        // A copy, since the table is const and the shared entries are appended to it: Level01
        // checks its 9 types plus the 5 shared ones, 14 in all.
        std::vector<Expected> all = c.components;
        all.insert(all.end(), kEverywhere.begin(), kEverywhere.end());
        for (const Expected& e : all) {
            // Statics come before the skip below, otherwise entries without fields, such as
            // FireBaseInitialization, would not be checked at all.
            for (const char* s : e.statics)
                EXPECT_TRUE(report[e.type]["static"].contains(s)) << e.type << ".static." << s;
            if (e.fields.empty()) continue;
            ASSERT_TRUE(report.contains(e.type)) << e.type;
            // The report holds one entry per instance under its type, and every instance must show
            // all the fields, not just one of them.
            for (const auto& [key, fields] : report[e.type].items()) {
                // "static" sits beside the instances in the same object. Without this skip, Rope's
                // "speed" would also be sought among its class-level values.
                if (key == "static") continue;
                for (const char* f : e.fields)
                    EXPECT_TRUE(fields.contains(f)) << e.type << " at " << key << ": " << f;
            }
        }
        // Every object shows its own flag and its world position.
        for (const auto& [path, object] : state["objects"].items())
            EXPECT_TRUE(object.contains("active") && object["position"].size() == 3) << path;
    }
}

}  // namespace
}  // namespace app_test
