/*
 * Collects memory size, model name and online state, taking detected values first and laying the
 * overrides on top. detect asks SDL for the memory, and from_detected does the rest from the
 * number it is given. An invalid override is logged and the value found so far is kept.
 */
#include "engine/device/device_info.hpp"

#include <SDL_cpuinfo.h>
#include <SDL_platform.h>

#include "engine/core/log.hpp"

namespace engine {

DeviceInfo DeviceInfo::detect(const DeviceOverrides& overrides) {
    return from_detected(SDL_GetSystemRAM(), overrides);
}

DeviceInfo DeviceInfo::from_detected(int detected_memory_mb, const DeviceOverrides& overrides) {
    DeviceInfo info;
    info.system_memory_mb = detected_memory_mb;
    // Zero or less counts as unknown, and an assumed size takes its place.
    if (detected_memory_mb <= 0) {
        info.system_memory_mb = assumed_memory_mb;
        info.memory_known = false;
    }
    info.model = std::string("desktop ") + SDL_GetPlatform();
    info.online = !overrides.offline;

    if (overrides.system_memory_mb) {
        // An override of 2048 also makes an unknown size known; an override of 0 leaves a detected
        // 8192 as it is.
        if (*overrides.system_memory_mb > 0) {
            info.system_memory_mb = *overrides.system_memory_mb;
            info.memory_known = true;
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
    if (!info.memory_known)
        log::info("the system does not tell its memory: taken as {} MB", assumed_memory_mb);
    return info;
}

}  // namespace engine
