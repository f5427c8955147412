#include "services/app_open_ad_manager.hpp"

namespace game {

void AppOpenAdManager::describe(engine::TypeBuilder<AppOpenAdManager>& t) {
    t.field("AppOpenAdId", &AppOpenAdManager::AppOpenAdId)
        .field("isAppOpenEnabled", &AppOpenAdManager::isAppOpenEnabled);
}

}  // namespace game
