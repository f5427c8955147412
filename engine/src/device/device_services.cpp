/*
 * Registers the device facts and the vibration service with a runtime, and offers free functions
 * that also work without a runtime or before install_device has run.
 */
#include "engine/device/device_services.hpp"

#include <memory>

#include "device/haptics.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

void install_device(Runtime& rt, const DeviceOverrides& overrides, bool headless) {
    rt.set_service(std::make_shared<DeviceInfo>(DeviceInfo::detect(overrides)));
    rt.set_service(std::make_shared<Haptics>(headless));
}

const DeviceInfo& device_info() {
    if (Runtime::has_current())
        if (const DeviceInfo* info = Runtime::current().service<DeviceInfo>()) return *info;
    // Detected once, on the first call that finds no service, and without overrides; it lives
    // until the program ends, so the returned reference stays valid.
    static const DeviceInfo this_machine = DeviceInfo::detect();
    return this_machine;
}

void vibrate_once() {
    Haptics* haptics = Runtime::has_current() ? Runtime::current().service<Haptics>() : nullptr;
    if (!haptics) {
        log::debug("vibrate");
        return;
    }
    haptics->vibrate_once();
}

}  // namespace engine
