/*
 * Adds the service components to the global registry, each under a string equal to its class name.
 */
#include "services/register_services.hpp"

#include "engine/core/registry.hpp"
#include "services/adjust_revenue_logger.hpp"
#include "services/ads_calling_manager.hpp"
#include "services/ads_manager.hpp"
#include "services/app_open_ad_manager.hpp"
#include "services/fire_base_initialization.hpp"
#include "services/gdpr_script.hpp"
#include "services/initialize_gaming_services.hpp"
#include "services/rect_banner_panel.hpp"

namespace game {

void register_services_components() {
    // The name is a separate literal, so renaming a class does not change what it is registered
    // as. A further component needs both its include and its own line here.
    engine::Registry::global().add<adsManager>("adsManager");
    engine::Registry::global().add<AppOpenAdManager>("AppOpenAdManager");
    engine::Registry::global().add<FireBaseInitialization>("FireBaseInitialization");
    engine::Registry::global().add<GDPRScript>("GDPRScript");
    engine::Registry::global().add<AdsCallingManager>("AdsCallingManager");
    engine::Registry::global().add<InitializeGamingServices>("InitializeGamingServices");
    engine::Registry::global().add<AdjustRevenueLogger>("AdjustRevenueLogger");
    engine::Registry::global().add<RectBannerPanel>("RectBannerPanel");
}

}  // namespace game
