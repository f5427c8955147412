/*
 * Passes the panel's enabling and disabling on to the ad manager, and does nothing while there is
 * no manager.
 */
#include "services/rect_banner_panel.hpp"

#include "services/ads_manager.hpp"

namespace game {

void RectBannerPanel::describe(engine::TypeBuilder<RectBannerPanel>&) {}

void RectBannerPanel::OnEnable() {
    if (auto ads = adsManager::Instance) ads->ShowRectBannerAd();
}

void RectBannerPanel::OnDisable() {
    if (auto ads = adsManager::Instance) ads->HideRectBannerAd();
}

}  // namespace game
