#include "engine/device/device_info.hpp"

#include <SDL_cpuinfo.h>
#include <SDL_platform.h>

#include "engine/core/log.hpp"

namespace engine {

DeviceInfo DeviceInfo::detect(const DeviceOverrides& overrides) {
    DeviceInfo info;
    info.system_memory_mb = SDL_GetSystemRAM();
    info.model = std::string("desktop ") + SDL_GetPlatform();
    info.online = !overrides.offline;

    if (overrides.system_memory_mb) {
        if (*overrides.system_memory_mb > 0) {
            info.system_memory_mb = *overrides.system_memory_mb;
        } else {
            log::error("--device-memory must be at least 1 (MB), got {}: using the real {} MB",
                       *overrides.system_memory_mb, info.system_memory_mb);
        }
    }
    if (overrides.model) {
        if (!overrides.model->empty()) {
            info.model = *overrides.model;
        } else {
            log::error("--device-model must not be empty: using \"{}\"", info.model);
        }
    }
    return info;
}

}  // namespace engine
