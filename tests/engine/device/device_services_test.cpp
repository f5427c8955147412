// The device services of a run: overrides reach device_info(), vibrations go to the run's
// haptics, and both have sensible answers when install_device was not called.
#include <gtest/gtest.h>

#include "device/haptics.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/device/device_services.hpp"

namespace {

using namespace engine;

TEST(DeviceServices, OverridesFromTheCommandLineReachDeviceInfo) {
    Runtime rt;
    DeviceOverrides overrides;
    overrides.system_memory_mb = 3399;
    overrides.model = "test tablet";
    overrides.offline = true;
    install_device(rt, overrides, /*headless=*/true);
    EXPECT_EQ(device_info().system_memory_mb, 3399);
    EXPECT_EQ(device_info().model, "test tablet");
    EXPECT_FALSE(device_info().online);
}

TEST(DeviceServices, EachRunSeesItsOwnDevice) {
    const DeviceInfo machine = DeviceInfo::detect();
    {
        Runtime rt;
        DeviceOverrides overrides;
        overrides.system_memory_mb = 512;
        install_device(rt, overrides, true);
        EXPECT_EQ(device_info().system_memory_mb, 512);
        EXPECT_EQ(device_info().model, machine.model) << "only the memory was overridden";
        EXPECT_TRUE(device_info().online);
    }
    // The run is over: this machine's own values again.
    EXPECT_EQ(device_info().system_memory_mb, machine.system_memory_mb);
    Runtime uninstalled;
    EXPECT_EQ(device_info().model, machine.model);
    EXPECT_TRUE(device_info().online);
}

TEST(DeviceServices, HeadlessVibrationsAreDebugLinesAndOpenNoDevice) {
    Runtime rt;
    install_device(rt, {}, /*headless=*/true);
    log::begin_capture();
    vibrate_once();
    vibrate_once();
    const std::string logged = log::end_capture();
    EXPECT_EQ(logged, "debug: vibrate\ndebug: vibrate\n");
    ASSERT_NE(rt.service<Haptics>(), nullptr);
    EXPECT_FALSE(rt.service<Haptics>()->has_device());
}

TEST(DeviceServices, VibratingWithoutInstalledServicesIsADebugLine) {
    log::begin_capture();
    vibrate_once();  // no runtime at all
    {
        Runtime rt;
        vibrate_once();  // a runtime without install_device
    }
    EXPECT_EQ(log::end_capture(), "debug: vibrate\ndebug: vibrate\n");
}

}  // namespace
