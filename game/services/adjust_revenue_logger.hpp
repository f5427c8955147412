#pragma once
// Reports ad revenue to the attribution service for code outside the ad manager; the ad manager
// does the same itself, so nothing in the game calls it today.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace game {

class AdjustRevenueLogger : public engine::Component {
  public:
    static void describe(engine::TypeBuilder<AdjustRevenueLogger>& t);
    void LogAdRevenue(const std::string& adSource, double revenue, const std::string& currency);
};

}  // namespace game
