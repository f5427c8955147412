/*
 * An ad passes through a cycle driven by callbacks here: `CustomStart` begins a load, the load
 * callback fills `ad` and stamps `loadTime`, a regained focus leads to `ShowAdIfAvailable`, and
 * the closed or failed event drops the used ad and loads the next. `ad` is the shared state that
 * ties these steps together, and `drop_ad` is the way it is given up. Callbacks hold an
 * `engine::Ref` to the component and check it first, since they can arrive after it is gone.
 */
#include "services/app_open_ad_manager.hpp"

#include "engine/core/calendar_clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "platform/attribution.hpp"
#include "platform/calendar.hpp"
#include "services/ad_handle.hpp"
#include "services/ad_revenue.hpp"
#include "services/ads_manager.hpp"
#include "services/fire_base_initialization.hpp"

namespace game {

namespace {

constexpr double kFreshHours = 4.0;

// One handler for every app-open ad of the run.
void HandleAppOpenPaid(const platform::AdValue& value) {
    // `Value` counts millionths of the currency unit: 2500000 becomes 2.5.
    const double revenue = static_cast<double>(value.Value) / 1000000.0;
    if (auto firebase = FireBaseInitialization::Instance) firebase->CheckTheRevenue(revenue);
    log_ad_revenue(platform::kAttributionSourceHouseAds, revenue, value.CurrencyCode);
    engine::log::info("App open ad paid {} {}.", value.Value, value.CurrencyCode);
}

}  // namespace

void AppOpenAdManager::describe(engine::TypeBuilder<AppOpenAdManager>& t) {
    t.setting("isTestAd", &AppOpenAdManager::isTestAd)
        .setting("AppOpenAdId", &AppOpenAdManager::AppOpenAdId)
        .setting("isAppOpenEnabled", &AppOpenAdManager::isAppOpenEnabled)
        .state("ad", [](const AppOpenAdManager& m) { return ad_handle(m.ad.get(), m.AppOpenAdId); })
        .state("isShowingAd", &AppOpenAdManager::isShowingAd)
        .state("loadTime",
               [](const AppOpenAdManager& m) {
                   // A zero `loadTime` means no ad has loaded yet and is written as null instead
                   // of as a 1970 date.
                   return m.loadTime > 0
                              ? nlohmann::ordered_json(engine::CalendarClock::format_instant(
                                    static_cast<std::int64_t>(m.loadTime)))
                              : nlohmann::ordered_json();
               })
        .state("IsAdAvailable", &AppOpenAdManager::IsAdAvailable);
}

void AppOpenAdManager::OnDestroy() {
    drop_ad();
}

void AppOpenAdManager::drop_ad() {
    if (!ad) return;
    ad->Destroy();
    // One of the ad's own events may be running this: it goes on the next frame.
    if (engine::Runtime::has_current()) engine::runtime().dispatcher().post([old = ad] {});
    ad.reset();
}

void AppOpenAdManager::CustomStart() {
    // This has to come before `LoadAd`, which reads `AppOpenAdId` when it makes the request.
    if (isTestAd) AppOpenAdId = platform::test_ids::kAppOpen;
    LoadAd();
}

void AppOpenAdManager::LoadAd() {
    engine::Ref<AppOpenAdManager> self(this);
    platform::AdNetwork::current().LoadAppOpen(
        AppOpenAdId, [self](std::shared_ptr<platform::AppOpenAd> loaded, const std::string& error) {
            if (!self) {
                // With the component gone nobody else would take the ad, so it is destroyed on
                // arrival.
                if (loaded) loaded->Destroy();
                return;
            }
            if (!loaded || !error.empty()) {
                engine::log::info("Failed to load the ad. (reason: {})",
                                  error.empty() ? std::string("no ad") : error);
                return;
            }
            // A load that finishes while an older ad is still held replaces it; the comparison
            // keeps an ad delivered twice from being destroyed and then stored.
            if (self->ad && self->ad != loaded) self->drop_ad();
            self->ad = std::move(loaded);
            engine::log::info("App open ad loaded");
            self->loadTime = platform::Calendar::UtcNow();
        });
}

bool AppOpenAdManager::IsAdAvailable() const {
    if (!ad) return false;
    // Seconds become hours, and the limit itself is too old: an ad loaded 14400 s ago gives 4.0
    // and is refused, one loaded 14399 s ago is still shown.
    const double hours = (platform::Calendar::UtcNow() - loadTime) / 3600.0;
    return hours < kFreshHours;
}

void AppOpenAdManager::OnApplicationFocus(bool focus) {
    auto ads = adsManager::Instance;
    if (!ads || !focus) return;
    if (!ads->isDataFetched || !isAppOpenEnabled) return;
    // The flag is used up by one return to the game, so the next one can show an ad. It stays set
    // when the checks above leave early.
    if (ads->AppOpenAdToLoad) {
        ads->AppOpenAdToLoad = false;
        return;
    }
    ShowAdIfAvailable();
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) {
        engine::log::info("AdIsNotAvailable");
        return;
    }
    // The local copy keeps the ad object alive until its events are bound, even if `ad` is reset
    // meanwhile.
    auto shown = ad;
    shown->Show();
    engine::log::info("AppOpenAdShowed");
    bind_events(*shown);
}

void AppOpenAdManager::bind_events(platform::AppOpenAd& shown) {
    engine::Ref<AppOpenAdManager> self(this);
    shown.OnAdFullScreenContentClosed = [self] {
        if (!self) return;
        engine::log::info("App open ad full screen content closed.");
        engine::log::info("Closed app open ad");
        // The shown ad is spent. Dropping it first leaves `IsAdAvailable` false until the new load
        // has delivered.
        self->drop_ad();
        self->isShowingAd = false;
        self->LoadAd();
    };
    shown.OnAdFullScreenContentFailed = [self](const std::string& error) {
        if (!self) return;
        engine::log::error("App open ad failed to open full screen content with error : {}", error);
        self->drop_ad();
        self->LoadAd();
    };
    shown.OnAdFullScreenContentOpened = [self] {
        if (!self) return;
        engine::log::info("Displayed app open ad");
        self->isShowingAd = true;
    };
    shown.OnAdPaid = HandleAppOpenPaid;
}

}  // namespace game
