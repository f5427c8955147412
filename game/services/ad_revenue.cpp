/*
 * Turns one revenue figure into an attribution record and submits it, catching standard exceptions
 * so that the caller's ad flow carries on.
 */
#include "services/ad_revenue.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "platform/attribution.hpp"

namespace game {

void log_ad_revenue(const std::string& adSource, double revenue, const std::string& currency) {
    try {
        platform::AdRevenue record(adSource);
        record.setRevenue(revenue, currency);
        platform::Attribution::current().trackAdRevenue(record);
    } catch (const std::exception& e) {
        engine::log::error("Error logging ad revenue: {}", e.what());
        // Without this return the success line below would follow the error.
        return;
    }
    engine::log::info("[AdjustRevenueLogger] Ad Revenue Logged: {} {}, Source: {}", revenue,
                      currency, adSource);
}

}  // namespace game
