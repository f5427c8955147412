#pragma once
// The app-open ad controller that the ad manager starts. The remote configuration writes its
// ad-unit id and switch; showing app-open ads on a return to the foreground builds on these.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace game {

class AppOpenAdManager : public engine::Component {
  public:
    /// Ad-unit id of the app-open ad (written by the remote configuration).
    std::string AppOpenAdId;
    /// App-open ads are shown at all (written by the remote configuration).
    bool isAppOpenEnabled = false;

    static void describe(engine::TypeBuilder<AppOpenAdManager>& t);
};

}  // namespace game
