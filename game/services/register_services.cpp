#include "services/register_services.hpp"

#include "engine/core/registry.hpp"
#include "services/ads_manager.hpp"

namespace game {

void register_services_components() {
    engine::Registry::global().add<adsManager>("adsManager");
}

}  // namespace game
