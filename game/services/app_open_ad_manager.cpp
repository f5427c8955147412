#include "services/app_open_ad_manager.hpp"

namespace game {

void AppOpenAdManager::describe(engine::TypeBuilder<AppOpenAdManager>& t) {
    t.setting("AppOpenAdId", &AppOpenAdManager::AppOpenAdId)
        .setting("isAppOpenEnabled", &AppOpenAdManager::isAppOpenEnabled);
}

}  // namespace game
