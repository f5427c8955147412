#pragma once
// The app-open ad controller that the ad manager starts when ad loading starts. It loads one
// app-open ad and shows it when the player comes back to the game (the window regains the
// focus), while the ad is less than 4 hours old on the calendar clock, unless one of the game's
// own full-screen ads or store links has just taken the focus away (the ad manager's
// `AppOpenAdToLoad`). The remote configuration writes its ad-unit id and switch.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "platform/ads.hpp"

namespace game {

class AppOpenAdManager : public engine::Component {
  public:
    /// Use the network's app-open test id.
    bool isTestAd = false;
    /// Ad-unit id of the app-open ad (written by the remote configuration).
    std::string AppOpenAdId;
    /// App-open ads are shown at all (written by the remote configuration).
    bool isAppOpenEnabled = false;
    /// The loaded ad waiting to be shown.
    std::shared_ptr<platform::AppOpenAd> ad;
    /// An app-open ad is on screen.
    bool isShowingAd = false;
    /// When `ad` finished loading: calendar seconds since the epoch, UTC.
    double loadTime = 0;

    static void describe(engine::TypeBuilder<AppOpenAdManager>& t);
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    /// Called by the ad manager when ad loading starts.
    void CustomStart();
    void LoadAd();
    void ShowAdIfAvailable();
    /// `ad` exists and was loaded less than 4 hours ago.
    bool IsAdAvailable() const;

  private:
    void bind_events(platform::AppOpenAd& shown);
    void drop_ad();
};

}  // namespace game
