// The remote configuration component: the service chain, the two reads of a run, the
// application of the ads document to the ad manager and the app-open controller, partial
// application on a bad frequency, test ads, the memory limit, and the sources that fail.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/services/services_world.hpp"
#include "platform/remote_config.hpp"
#include "services/ads_manager.hpp"
#include "services/app_open_ad_manager.hpp"
#include "services/fire_base_initialization.hpp"

namespace game::test {
namespace {

using nlohmann::json;

// The base document the cases below alter. Frequencies are texts, not numbers, because the cases
// swap in values such as " -1 " and "x" and expect them to be parsed. Win is 3 and fail is 2, so a
// mix-up of the two would show in the expected values.
json good_ads() {
    auto level = [](bool on, const char* every, const char* unit) {
        return json{
            {"enabled", on}, {"Show_Ad_After_Level_Multiple_Of", every}, {"Ad_Unit_ID", unit}};
    };
    // nlohmann turns a braced list into an object when each element is a pair starting with a
    // text; otherwise it becomes an array. That is why the single "ads" entry needs its extra pair
    // of braces.
    return {{"Ads_Enabling_Control",
             {{"ads",
               {{"Banner_Small", {{"enabled", true}, {"Ad_Unit_ID", "banner-1"}}},
                {"App_Open", {{"enabled", true}, {"Ad_Unit_ID", "open-1"}}},
                {"Interstitial",
                 {{"Level_Win", level(true, "3", "inter-1")},
                  {"Level_Fail", level(true, "2", "inter-fail")}}},
                {"Rewarded", {{"enabled", true}, {"Ad_Unit_ID", "rewarded-1"}}}}}}}};
}

// Returns a reference into the caller's document, so an edit through it changes that document,
// which must outlive the reference. The non-const operator[] would also create either key if it
// were absent.
json& ads_of(json& doc) {
    return doc["Ads_Enabling_Control"]["ads"];
}

/// A run of the splash's services object on a store and a remote source of its own.
struct ConfigRun {
    ServicesWorld world;
    // These three point at components that live in the world's scene, so they are valid only as
    // long as this run.
    adsManager* ads = nullptr;
    AppOpenAdManager* open = nullptr;
    FireBaseInitialization* fire = nullptr;
    std::string log;

    // No frame runs in here: the link to the app-open controller and the test-ads flag are in
    // place before the first play() lets the components work.
    ConfigRun(const std::string& store, std::optional<std::string> source, bool test_ads = false,
              ServicesDevice device = ServicesDevice())
        : world(store, options(source), device) {
        auto& services = world.object("Services");
        ads = &services.add_component<adsManager>();
        open = &services.add_component<AppOpenAdManager>();
        ads->script = open;
        ads->IsShowTestAds = test_ads;
        fire = &services.add_component<FireBaseInitialization>();
    }
    // Static because it is called in the initializer list, before any member of the run has been
    // built.
    static platform::ServiceOptions options(std::optional<std::string> source) {
        platform::ServiceOptions o;
        o.remote_config = source;
        return o;
    }
    /// Runs `seconds` and keeps what was logged.
    void play(double seconds = 2.0) {
        engine::log::begin_capture();
        world.run_seconds(seconds);
        // Each play replaces the log, so count() sees only the most recent play and not the whole
        // run.
        log = engine::log::end_capture();
    }
    int count(const std::string& line) const {
        int n = 0;
        // Counts text matches, not whole lines: a fragment such as "Error: " matches within any
        // longer line. The search resumes one character after each hit, so overlapping matches
        // count too: "aa" is found twice in "aaa".
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    }
};

void write_file(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the caller starts a run that reads it. Truncating lets a test replace the document between
    // two runs.
    std::ofstream(path, std::ios::trunc) << text;
}

// Builds the flat set of values that a remote source holds. The ads document goes in as a text
// that itself contains JSON, so it is escaped here and has to be parsed a second time by the
// reader. An argument without a value leaves its key out altogether.
std::string values_doc(const std::optional<std::string>& min_revenue,
                       const std::optional<std::string>& handler) {
    json doc = {{"mode_variation", "eleven"}};
    if (min_revenue) doc["min_revenue_value"] = *min_revenue;
    if (handler) doc["Ads_Handler"] = *handler;
    return doc.dump();
}

struct ReadCase {
    const char* rule;
    std::optional<std::string> min_revenue;
    std::optional<std::string> handler;
    bool test_ads;
    // What the run ends with.
    bool fire_fetched;
    // Differs from fire_fetched when the read completes but nothing is applied to the ad manager,
    // as in the empty-document and test-ads cases.
    bool ads_fetched;
    // Whether the run started loading ads, once. The test sees it from the log and from
    // oneRequest, since the manager has already consumed its own flag by then.
    bool request_once;
    float min_revenue_value;
    int win_frequency;
    int fail_frequency;
    std::string banner_id;
    std::string interstitial_id;
    bool rewarded_enabled;
    std::vector<std::string> lines;  // each logged exactly once
};

// Each call changes a fresh copy of the good document, so no case can affect another.
json with(const std::function<void(json&)>& change) {
    json doc = good_ads();
    change(doc);
    return doc;
}

// The rows are filled by position, so their values must follow the field order of ReadCase.
// Neighbouring fields often share a type, and a swapped pair of flags or frequencies would still
// compile.
std::vector<ReadCase> read_cases() {
    const std::string good = good_ads().dump();
    // On a new store the first read comes before any fetched value exists, so it finds no
    // threshold and logs this. The read after activation then succeeds. With values kept from an
    // earlier run the line does not appear, which the next-run test checks.
    const std::string first_read_error = "Error: min_revenue_value is not a decimal number: \"\"";
    return {
        {"a good document is applied by the read after activation and starts loading",
         "0.25",
         good,
         false,
         true,
         true,
         true,
         0.25f,
         3,
         2,
         "banner-1",
         "inter-1",
         true,
         {first_read_error, "Remote Config applied to AdsManager."}},
        {"a revenue threshold that is not a number fails the read before the ads document",
         "lots",
         good,
         false,
         false,
         false,
         false,
         0.1f,
         0,
         0,
         "",
         "",
         false,
         {"Error: min_revenue_value is not a decimal number: \"lots\""}},
        {"a win frequency of -1 with white space is read as -1",
         "0.5",
         with([](json& d) {
             // Only the win frequency changes. The fail frequency is still expected to be 2, which
             // shows that the rest of the document was applied as usual.
             ads_of(d)["Interstitial"]["Level_Win"]["Show_Ad_After_Level_Multiple_Of"] = " -1 ";
         }).dump(),
         false,
         true,
         true,
         true,
         0.5f,
         -1,
         2,
         "banner-1",
         "inter-1",
         true,
         {"Remote Config applied to AdsManager."}},
        {"a win frequency of 0 is kept (no interstitial after a win)",
         "0.5",
         with([](json& d) {
             // 0 is also what the field holds when nothing was applied, as the failing cases show.
             // It is the fail frequency of 2 and the fetched flags that prove this read went
             // through.
             ads_of(d)["Interstitial"]["Level_Win"]["Show_Ad_After_Level_Multiple_Of"] = "0";
         }).dump(),
         false,
         true,
         true,
         true,
         0.5f,
         0,
         2,
         "banner-1",
         "inter-1",
         true,
         {"Remote Config applied to AdsManager."}},
        {"a win frequency that is not a number applies what came before it, then fails",
         "0.5",
         with([](json& d) {
             // Shows the order of application: the banner and interstitial ids are set before the
             // win frequency is parsed, the fail frequency and the rewarded flag after it. The ids
             // therefore stay applied, the rest keeps its defaults, and neither fetched flag is
             // raised.
             ads_of(d)["Interstitial"]["Level_Win"]["Show_Ad_After_Level_Multiple_Of"] = "x";
         }).dump(),
         false,
         false,
         false,
         false,
         0.5f,
         0,
         0,
         "banner-1",
         "inter-1",
         false,
         {"Error: Level_Win.Show_Ad_After_Level_Multiple_Of is not an integer: \"x\""}},
        {"without Interstitial the banner is applied, then the read fails",
         "0.5",
         with([](json& d) { ads_of(d).erase("Interstitial"); }).dump(),
         false,
         false,
         false,
         false,
         0.5f,
         0,
         0,
         "banner-1",
         "",
         false,
         {"Error: Level_Win.Show_Ad_After_Level_Multiple_Of is absent"}},
        {"an empty ads document applies nothing but the read still completes",
         "0.5",
         "",
         false,
         true,
         false,
         false,
         0.5f,
         0,
         0,
         "",
         "",
         false,
         {"Remote Config JSON is empty!", "Failed to parse config JSON."}},
        {"test ads: the document is read but not applied",
         "0.5",
         good,
         true,
         true,
         false,
         false,
         0.5f,
         0,
         0,
         "",
         "",
         false,
         {}},
    };
}

TEST(FireBaseReads, EachDocumentIsReadAndAppliedByTheRules) {
    for (const ReadCase& c : read_cases()) {
        SCOPED_TRACE(c.rule);
        // Declared before the run so that it is destroyed after it: the world saves its store on
        // destruction, and the folder must still be there. A new folder per case also means no
        // kept values from the case before.
        ServicesFolder folder("reads");
        const std::string source = folder.path("remote.json");
        write_file(source, values_doc(c.min_revenue, c.handler));
        ConfigRun run(folder.path("prefs.sqlite"), source, c.test_ads);
        run.play();
        EXPECT_EQ(run.fire->isDataFetched, c.fire_fetched);
        EXPECT_EQ(run.ads->isDataFetched, c.ads_fetched);
        // The ad manager takes the signal on the next frame and starts loading: the app-open
        // controller asks at once (this run has no ad network, so it is refused).
        EXPECT_FALSE(run.ads->RequestOnce);
        EXPECT_EQ(run.count("Failed to load the ad. (reason: "), c.request_once ? 1 : 0) << run.log;
        // oneRequest starts true and becomes false when a read asks for loading, so it is the
        // opposite of the expected request.
        EXPECT_EQ(run.fire->oneRequest, !c.request_once);
        // The 0.1 expected in the "lots" case is the default: that read fails before it can store
        // a threshold.
        EXPECT_FLOAT_EQ(run.fire->minRevenueValue, c.min_revenue_value);
        EXPECT_EQ(run.ads->interstitialWinFrequency, c.win_frequency);
        EXPECT_EQ(run.ads->interstitialFailFrequency, c.fail_frequency);
        EXPECT_EQ(run.ads->BannerAdID, c.banner_id);
        // The app-open id has no column of its own, because in these cases it is applied exactly
        // when the banner id is.
        EXPECT_EQ(run.open->AppOpenAdId, c.banner_id.empty() ? "" : "open-1");
        EXPECT_EQ(run.ads->InterstitialAdID, c.interstitial_id);
        EXPECT_EQ(run.ads->isRewardedEnabled, c.rewarded_enabled);
        // Expected in every case, failing ones included: a bad document does not stop the
        // configuration step.
        EXPECT_EQ(run.count("RemoteConfig configured and ready!"), 1);
        for (const std::string& line : c.lines)
            EXPECT_EQ(run.count(line), 1) << line << "\n" << run.log;
        // The test-ads case lists no lines, so the loop above would check nothing; the absence of
        // the applied line is checked instead.
        if (c.lines.empty()) {
            EXPECT_EQ(run.count("Remote Config applied"), 0);
        }
    }
}

TEST(FireBaseReads, TheNextRunAppliesTheKeptValuesBeforeItsFetchEnds) {
    ServicesFolder folder("second-run");
    const std::string store = folder.path("prefs.sqlite");
    const std::string source = folder.path("remote.json");
    write_file(source, values_doc("0.25", good_ads().dump()));
    {
        // The inner block ends the first run before the second opens the same store, as when the
        // app is closed and started again.
        ConfigRun first(store, source);
        first.play();
        ASSERT_TRUE(first.ads->isDataFetched);
    }
    // The second run's source is gone: only the values kept from the first run can apply.
    ConfigRun second(store, folder.path("missing.json"));
    second.play();
    EXPECT_TRUE(second.fire->isDataFetched);
    EXPECT_TRUE(second.ads->isDataFetched);
    EXPECT_EQ(second.count("Failed to load the ad. (reason: "), 1) << "loading started";
    EXPECT_EQ(second.ads->BannerAdID, "banner-1");
    // Once, not twice: the read of the kept values applies them, and the failed fetch brings
    // nothing new to apply.
    EXPECT_EQ(second.count("Remote Config applied to AdsManager."), 1);
    // The kept threshold parses, so the first read has no error here. The failed fetch is reported
    // by a line of its own without this prefix.
    EXPECT_EQ(second.count("Error: "), 0) << second.log;
    EXPECT_EQ(second.count("remote configuration: the fetch from"), 1);
    // The kept values are the services' own: the game's keys do not show them.
    EXPECT_FALSE(second.world.rt.prefs().HasKey("Ads_Handler"));
}

TEST(FireBaseReads, TwoReadsOfOneRunStartLoadingOnce) {
    ServicesFolder folder("two-reads");
    const std::string store = folder.path("prefs.sqlite");
    const std::string source = folder.path("remote.json");
    write_file(source, values_doc("0.25", good_ads().dump()));
    { ConfigRun(store, source).play(); }
    // The store now keeps "banner-1" while the source offers "banner-2", so the id tells which of
    // the two reads was applied last.
    json changed = good_ads();
    ads_of(changed)["Banner_Small"]["Ad_Unit_ID"] = "banner-2";
    write_file(source, values_doc("0.25", changed.dump()));
    ConfigRun run(store, source);
    run.play(0.05);  // the first read has not run yet
    EXPECT_FALSE(run.ads->isDataFetched);
    run.play();
    // One from the kept values and one from the fetched ones. Both fall in this second play, since
    // the check above shows that nothing was applied in the first.
    EXPECT_EQ(run.count("Remote Config applied to AdsManager."), 2);
    EXPECT_EQ(run.ads->BannerAdID, "banner-2") << "the fresh values overwrite the kept ones";
    EXPECT_FALSE(run.fire->oneRequest);
    run.ads->RequestOnce = false;  // as the ad manager consumes it
    run.play(0.5);
    EXPECT_FALSE(run.ads->RequestOnce) << "no later read starts loading again";
}

TEST(FireBaseStart, MemoryAndDependenciesDecideWhetherTheServicesRun) {
    struct Case {
        const char* rule;
        int memory;
        bool unavailable;
        // Depends on memory alone: the failed dependency check still expects true here.
        bool can;
        // Compared with 1 below as a yes or no; the test checks that the line is present, not how
        // often.
        int configured_lines;
        int dependency_lines;
    } cases[] = {
        {"1200 MB is not enough", 1200, false, false, 0, 0},
        {"1201 MB is", 1201, false, true, 1, 0},
        {"a failed dependency check ends the chain with its line", 4096, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ServicesFolder folder("memory");
        platform::ServiceOptions o;
        o.services_unavailable = c.unavailable;
        ServicesWorld world(folder.path("prefs.sqlite"), o, {c.memory, "Pixel 7", false});
        auto& services = world.object("Services");
        services.add_component<adsManager>();
        auto& fire = services.add_component<FireBaseInitialization>();
        engine::log::begin_capture();
        world.run_seconds(1);
        const std::string log = engine::log::end_capture();
        EXPECT_EQ(FireBaseInitialization::CanFireBase, c.can);
        EXPECT_EQ(log.find("RemoteConfig configured and ready!") != std::string::npos,
                  c.configured_lines == 1);
        EXPECT_EQ(log.find("Could not resolve all Grabline services dependencies: "
                           "UnavailableOther") != std::string::npos,
                  c.dependency_lines == 1)
            << log;
        // No remote source is named in these options, so no read completes even where the chain
        // runs to its end.
        EXPECT_FALSE(fire.isDataFetched);
        // The app object needs both conditions: enough memory and a dependency check that passed.
        EXPECT_EQ(fire.app != nullptr, c.can && !c.unavailable);
        // Drops whatever the start-up sent, so the count below covers the one LogEvent call.
        world.analytics->clear();
        FireBaseInitialization::LogEvent("main_menu_screen");
        // LogEvent follows CanFireBase and not the app object: with 4096 MB and failed
        // dependencies the event is still recorded.
        EXPECT_EQ(world.analytics->events().size(), c.can ? 1u : 0u);
    }
}

TEST(FireBaseStart, TheFirstInstanceWinsAndSurvivesSceneChanges) {
    ServicesFolder folder("instance");
    ServicesWorld world(folder.path("prefs.sqlite"), {});
    auto& first = world.object("Services").add_component<FireBaseInitialization>();
    world.object("Ads").add_component<adsManager>();
    // Lets the first component register itself as the instance before the copy exists.
    world.run_seconds(0.1);
    // Held through a Ref because the object is expected to be destroyed during the next frames;
    // the Ref then tests false, where a plain reference would dangle.
    engine::Ref<engine::GameObject> copy(
        &world.object("Copy").add_component<FireBaseInitialization>().game_object());
    world.run_seconds(0.1);
    EXPECT_EQ(FireBaseInitialization::Instance.get(), &first);
    EXPECT_TRUE(first.game_object().survives_scene_load());
    EXPECT_FALSE(copy) << "a later copy destroys its own object";
}

TEST(FireBaseSending, LogEventSwallowsAFailingService) {
    ServicesFolder folder("send");
    platform::ServiceOptions o;
    // The default device has 4096 MB, above the limit, so LogEvent is not skipped and does reach
    // the failing service.
    o.analytics_fail = true;
    ServicesWorld world(folder.path("prefs.sqlite"), o);
    world.object("Services").add_component<FireBaseInitialization>();
    world.run_seconds(0.1);
    // Capture starts after the start-up frames, so their lines cannot break the check that the
    // failure leaves no line at all.
    engine::log::begin_capture();
    EXPECT_NO_THROW(FireBaseInitialization::LogEvent("interstitial_Shown"));
    EXPECT_EQ(engine::log::end_capture(), "");
}

}  // namespace
}  // namespace game::test
