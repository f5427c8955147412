/*
 * Answers questions about the device by reading the engine's device info on each call, keeping no
 * copy itself.
 */
#include "platform/device.hpp"

#include "engine/device/device_services.hpp"

namespace platform {

int Device::systemMemorySize() {
    return engine::device_info().system_memory_mb;
}

std::string Device::deviceModel() {
    return engine::device_info().model;
}

bool Device::internetReachable() {
    return engine::device_info().online;
}

}  // namespace platform
