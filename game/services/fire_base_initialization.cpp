/*
 * Brings up the analytics and remote configuration services and hands the fetched ad settings to
 * the ad manager. The chain runs in a fixed order: dependency check, defaults, fetch, a first
 * `getData`, activation, a second `getData`. Service callbacks may run on worker threads, so each
 * step that touches the component is posted back to the main thread and checks there that it still
 * exists. Once `getData` has completed, `CheckTheRevenue` adds up ad revenue in a stored total and
 * reports it when it reaches `minRevenueValue`.
 */
#include "services/fire_base_initialization.hpp"

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <string_view>

#include "engine/compat/from_chars.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "flow/stored_keys.hpp"
#include "platform/analytics.hpp"
#include "platform/device.hpp"
#include "platform/remote_config.hpp"
#include "platform/service_tasks.hpp"
#include "services/ads_manager.hpp"

namespace game {

engine::Ref<FireBaseInitialization> FireBaseInitialization::Instance;
bool FireBaseInitialization::CanFireBase = true;

namespace {

constexpr int kMinimumMemoryMb = 1200;  // this much or less: the services stay off

}  // namespace

void FireBaseInitialization::describe(engine::TypeBuilder<FireBaseInitialization>& t) {
    // The services' app instance by its name; empty before the dependency check passed.
    t.state("app",
            [](const FireBaseInitialization& f) { return f.app ? f.app->name : std::string(); })
        .setting("ShowDebugLogs", &FireBaseInitialization::ShowDebugLogs)
        .setting("minRevenueValue", &FireBaseInitialization::minRevenueValue)
        .state("isDataFetched", &FireBaseInitialization::isDataFetched)
        .state("oneRequest", &FireBaseInitialization::oneRequest)
        .state("custom_revenue", &FireBaseInitialization::custom_revenue)
        .state("currentAccumulatedRevenue", &FireBaseInitialization::currentAccumulatedRevenue)
        .static_field("Instance", &FireBaseInitialization::Instance)
        .static_field("CanFireBase", &FireBaseInitialization::CanFireBase);
}

void FireBaseInitialization::Start() {
    // The first instance stays. A later one destroys its own object and returns before it can
    // start a second service chain.
    if (!Instance) {
        Instance = engine::Ref<FireBaseInitialization>(this);
    } else if (Instance.get() != this) {
        engine::destroy(game_object());
        return;
    }
    game_object().dont_destroy_on_load();
    // The comparison is strict: 1200 MB leaves the services off, 1201 MB turns them on.
    CanFireBase = platform::Device::systemMemorySize() > kMinimumMemoryMb;
    if (!CanFireBase) return;
    try {
        start_service_chain();
    } catch (const std::exception& e) {
        if (ShowDebugLogs) engine::log::error("Exception Generated: {}", e.what());
    }
}

void FireBaseInitialization::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the surviving instance.
    if (Instance.get() == this) Instance.reset();
}

void FireBaseInitialization::start_service_chain() {
    // Reached here, on the main thread: the continuations below run on worker threads and
    // touch nothing but these services and the main loop's queue.
    platform::ServiceTasks* tasks = &platform::ServiceTasks::current();
    // The callbacks capture these as plain pointers, so the services have to outlive the pending
    // tasks.
    platform::RemoteConfig* config = &platform::RemoteConfig::current();
    platform::ServiceDependencies* dependencies = &platform::ServiceDependencies::current();
    engine::Ref<FireBaseInitialization> self(this);
    dependencies->CheckAndFixDependenciesAsync(
        [tasks, config, dependencies, self](platform::DependencyStatus status) {
            if (status != platform::DependencyStatus::Available) {
                engine::log::error("Could not resolve all {} dependencies: {}",
                                   platform::ServiceDependencies::kServiceName,
                                   platform::dependency_status_name(status));
                return;
            }
            auto app = dependencies->DefaultInstance();
            tasks->post_main([self, app] {
                if (self) self->app = app;
            });
            // The defaults are set before the fetch is posted, so `getData` does not run before
            // they are in place.
            config->SetDefaultsAsync({{"mode_variation", "eleven"}}, [tasks, self] {
                tasks->post_main([self] {
                    if (!self) return;
                    engine::log::info("RemoteConfig configured and ready!");
                    self->fetch();
                });
            });
        });
}

void FireBaseInitialization::fetch() {
    platform::ServiceTasks* tasks = &platform::ServiceTasks::current();
    platform::RemoteConfig* config = &platform::RemoteConfig::current();
    engine::Ref<FireBaseInitialization> self(this);
    // A maximum cache age of zero: always from the server.
    config->FetchAsync(0, [tasks, config, self](bool) {
        // The first `getData` runs whatever the fetch result was, with the values active at that
        // moment. Only a successful fetch goes on to activation and a second pass, so everything
        // `getData` does must bear being repeated.
        tasks->post_main([tasks, config, self] {
            if (!self) return;
            self->getData();
            if (config->last_fetch_status() != platform::LastFetchStatus::Success) return;
            config->ActivateAsync([tasks, self](bool) {
                tasks->post_main([self] {
                    if (self) self->getData();
                });
            });
        });
    });
}

void FireBaseInitialization::getData() {
    try {
        platform::RemoteConfig& config = platform::RemoteConfig::current();
        (void)config.GetValue("mode_variation");
        // An exception in this block ends the pass before `isDataFetched` is set; a value of true
        // from an earlier pass remains.
        minRevenueValue =
            parse_decimal_float(config.GetValue("min_revenue_value"), "min_revenue_value");
        const std::string handler = config.GetValue("Ads_Handler");
        if (handler.empty()) engine::log::error("Remote Config JSON is empty!");
        const auto document = parse_ads_config(handler);
        if (!document) {
            engine::log::error("Failed to parse config JSON.");
        } else {
            if (!adsManager::Instance) throw std::runtime_error("there is no ad manager");
            // In test mode the ad manager keeps its own ids, and neither its `isDataFetched` nor
            // its `RequestOnce` is raised from here.
            if (!adsManager::Instance->IsShowTestAds) AssignData(*document);
        }
        // True means that a pass ran through, even if the ad JSON could not be parsed. The ad
        // manager's flag of the same name is stricter: it is set only after `AssignData` has
        // written the settings.
        isDataFetched = true;
    } catch (const std::exception& e) {
        engine::log::error("Error: {}", e.what());
    }
}

void FireBaseInitialization::AssignData(const AdsConfigRoot& config) {
    const Ads& ads = config.Ads_Enabling_Control.ads;
    // The caller must have checked `Instance`; `getData` does so just before the call.
    adsManager& manager = *adsManager::Instance;
    manager.BannerAdID = ads.Banner_Small.Ad_Unit_ID.value_or("");
    manager.isBannerEnabled = ads.Banner_Small.enabled;
    if (manager.script) {
        manager.script->AppOpenAdId = ads.App_Open.Ad_Unit_ID.value_or("");
        manager.script->isAppOpenEnabled = ads.App_Open.enabled;
    }
    const InterstitialLevel& win = ads.Interstitial.Level_Win;
    const InterstitialLevel& fail = ads.Interstitial.Level_Fail;
    // Wins and losses share one interstitial id, taken from the win entry; only their switches and
    // frequencies are separate. A missing id becomes an empty string.
    manager.InterstitialAdID = win.Ad_Unit_ID.value_or("");
    manager.isInterstitialWinEnabled = win.enabled;
    manager.interstitialWinFrequency = parse_int32(win.Show_Ad_After_Level_Multiple_Of,
                                                   "Level_Win.Show_Ad_After_Level_Multiple_Of");
    manager.isInterstitialFailEnabled = fail.enabled;
    manager.interstitialFailFrequency = parse_int32(fail.Show_Ad_After_Level_Multiple_Of,
                                                    "Level_Fail.Show_Ad_After_Level_Multiple_Of");
    manager.RewardedVideoAdID = ads.Rewarded.Ad_Unit_ID.value_or("");
    manager.isRewardedEnabled = ads.Rewarded.enabled;
    engine::log::info("Remote Config applied to AdsManager.");
    // `AssignData` can run twice in one chain, but the signal to start loading ads is given once.
    // It follows the ids, so loading starts with the fetched ones.
    if (oneRequest) {
        oneRequest = false;
        manager.RequestOnce = true;
    }
    // Set last, so that whoever checks the flag finds all the settings above already written.
    manager.isDataFetched = true;
}

namespace {

// The stored total in the invariant format: white space around, a sign, "." and an exponent.
std::optional<double> parse_stored_total(const std::string& text) {
    // Trims by position: in " 0.75 " `first` is 1 and `last` is 4, which leaves the four
    // characters "0.75". Empty or blank text gives no value.
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    std::string_view number(text.data() + first, last - first + 1);
    // `from_chars` takes no leading plus, so "+0.5" is cut to "0.5". "+-5" keeps its plus and is
    // therefore refused instead of being read as -5.
    if (number.size() > 1 && number.front() == '+' && number[1] != '-') number.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = engine::from_chars(number.data(), number.data() + number.size(), value);
    // A total that is not a finite number would never reach the threshold again.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

void FireBaseInitialization::CheckTheRevenue(double _rev) {
    // Revenue that arrives before the configuration has been read is not counted, as the threshold
    // is not known yet.
    if (!isDataFetched) return;
    // A missing or unreadable total counts as 0, so the sum starts afresh.
    custom_revenue = parse_stored_total(keys::RevenueAdd.get()).value_or(0.0);
    currentAccumulatedRevenue = custom_revenue + _rev;
    // With a threshold of 0.01 and 0.006 stored, a payment of 0.005 gives 0.011: the event carries
    // the whole 0.011 and the stored total returns to 0, with no remainder carried over. A payment
    // of 0.003 would only store 0.009.
    if (currentAccumulatedRevenue >= static_cast<double>(minRevenueValue)) {
        platform::Analytics::current().LogEvent(
            "Total_Ads_Revenue",
            {{"value", currentAccumulatedRevenue}, {"currency", std::string("USD")}});
        keys::RevenueAdd.set("0");
    } else {
        keys::RevenueAdd.set(engine::log::format("{}", currentAccumulatedRevenue));
    }
}

void FireBaseInitialization::LogEvent(const std::string& name) {
    // `CanFireBase` is true until `Start` has measured the memory, so the instance check is what
    // drops events sent before then.
    if (!CanFireBase || !Instance) return;
    try {
        platform::Analytics::current().LogEvent(name);
    } catch (...) {
        // The game never hears of analytics failures here.
    }
}

}  // namespace game
