#pragma once
// Reporting one ad revenue to the attribution service, as the ad manager and AdjustRevenueLogger
// both do.
#include <string>

namespace game {

/// Submits a record for `adSource` with the revenue and currency, and logs
/// "[AdjustRevenueLogger] Ad Revenue Logged: <revenue> <currency>, Source: <adSource>". A failure
/// of the service is logged, never passed on.
void log_ad_revenue(const std::string& adSource, double revenue, const std::string& currency);

}  // namespace game
