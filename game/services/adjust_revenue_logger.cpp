/*
 * Forwards to log_ad_revenue unchanged, so its logging and failure handling apply here too; the
 * component has no settings.
 */
#include "services/adjust_revenue_logger.hpp"

#include "services/ad_revenue.hpp"

namespace game {

void AdjustRevenueLogger::describe(engine::TypeBuilder<AdjustRevenueLogger>&) {}

void AdjustRevenueLogger::LogAdRevenue(const std::string& adSource, double revenue,
                                       const std::string& currency) {
    log_ad_revenue(adSource, revenue, currency);
}

}  // namespace game
