#pragma once
// Brings up the outside services of a run as the command line chose them: the scheduler of
// their work, the dependency check, remote configuration, consent, the online services and the
// analytics service's failure mode. The calendar and the device are the engine's.
#include <optional>
#include <string>

#include "platform/consent.hpp"
#include "platform/remote_config.hpp"

namespace engine {
class Runtime;
}

namespace platform {

struct ServiceOptions {
    bool headless = true;
    /// Nothing: no source in a headless run, the bundled document in a window.
    std::optional<std::string> remote_config;
    std::string bundled_remote_config;  // content/services/remote_config.json
    bool services_unavailable = false;
    bool analytics_fail = false;
    ConsentRegion consent_region = ConsentRegion::Other;
    /// 32 hexadecimal digits; the default is no scene's test device.
    std::string device_id = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    bool offline = false;
};

/// Checks a device id: 32 hexadecimal digits. The reason when it is not one, else empty.
std::string device_id_problem(const std::string& id);

/// Installs every service on `rt` (whose preference store is already set: the services keep
/// their tables in its file). False with the reason when a service cannot start.
bool install_services(engine::Runtime& rt, const ServiceOptions& options, std::string& error);

}  // namespace platform
