// The platform layer's device questions and vibrations, answered by the engine's device
// services of the current run.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/device/device_services.hpp"
#include "platform/device.hpp"
#include "platform/vibration.hpp"

namespace {

// Puts device services on a fresh runtime and checks that the static platform calls answer from
// them. Each test calls install_device before asking anything, either with overrides that pose as
// another phone or with none, which leaves the host's own values. The vibration test also reads
// the captured log.
TEST(PlatformDevice, AnswersWithTheOverriddenDevice) {
    engine::Runtime rt;
    engine::DeviceOverrides overrides;
    overrides.system_memory_mb = 3399;
    overrides.model = "budget phone";
    overrides.offline = true;
    engine::install_device(rt, overrides, /*headless=*/true);
    EXPECT_EQ(platform::Device::systemMemorySize(), 3399);
    EXPECT_EQ(platform::Device::deviceModel(), "budget phone");
    EXPECT_FALSE(platform::Device::internetReachable());
}

TEST(PlatformDevice, AnswersWithThisMachineWithoutOverrides) {
    engine::Runtime rt;
    engine::install_device(rt, {}, true);
    // Detected at run time, so the expected values fit whatever machine runs the test.
    const engine::DeviceInfo machine = engine::DeviceInfo::detect();
    EXPECT_EQ(platform::Device::systemMemorySize(), machine.system_memory_mb);
    EXPECT_GT(platform::Device::systemMemorySize(), 0);
    EXPECT_EQ(platform::Device::deviceModel(), machine.model);
    EXPECT_TRUE(platform::Device::internetReachable());
}

TEST(PlatformVibration, CountsEveryCallAndLogsItHeadless) {
    engine::Runtime rt;
    engine::install_device(rt, {}, /*headless=*/true);
    // The counter is static and may already hold calls from other tests, so only the difference is
    // checked.
    const int before = platform::Vibration::count();
    engine::log::begin_capture();
    platform::Vibration::Vibrate();
    platform::Vibration::Vibrate();
    const std::string logged = engine::log::end_capture();
    EXPECT_EQ(platform::Vibration::count(), before + 2);
    EXPECT_EQ(logged, "debug: vibrate\ndebug: vibrate\n");
}

}  // namespace
