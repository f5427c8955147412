#include <gtest/gtest.h>

#include "device/haptics.hpp"
#include "engine/core/log.hpp"
#include "engine/device/device_info.hpp"

namespace {

using namespace engine;

TEST(DeviceInfoDetect, ReportsThisMachineWithoutOverrides) {
    const DeviceInfo info = DeviceInfo::detect();
    EXPECT_GT(info.system_memory_mb, 0);
    EXPECT_TRUE(info.model.starts_with("desktop ")) << info.model;
    EXPECT_GT(info.model.size(), std::string("desktop ").size()) << "names the OS";
    EXPECT_TRUE(info.online);
}

TEST(DeviceInfoDetect, OverridesReplaceTheRealValues) {
    DeviceOverrides overrides;
    overrides.system_memory_mb = 512;
    overrides.model = "low-end phone";
    overrides.offline = true;
    const DeviceInfo info = DeviceInfo::detect(overrides);
    EXPECT_EQ(info.system_memory_mb, 512);
    EXPECT_EQ(info.model, "low-end phone");
    EXPECT_FALSE(info.online);
}

TEST(DeviceInfoDetect, NonsenseOverridesAreRefusedWithAMessage) {
    const DeviceInfo real = DeviceInfo::detect();
    DeviceOverrides overrides;
    overrides.system_memory_mb = 0;
    overrides.model = "";
    log::begin_capture();
    const DeviceInfo info = DeviceInfo::detect(overrides);
    const std::string logged = log::end_capture();
    EXPECT_EQ(info.system_memory_mb, real.system_memory_mb);
    EXPECT_EQ(info.model, real.model);
    EXPECT_NE(logged.find("error: --device-memory must be at least 1 (MB), got 0"),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("error: --device-model must not be empty"), std::string::npos) << logged;
}

TEST(HapticsVibrate, HeadlessLogsEachVibration) {
    Haptics haptics(/*headless=*/true);
    log::begin_capture();
    haptics.vibrate_once();
    haptics.vibrate_once();
    const std::string logged = log::end_capture();
    EXPECT_FALSE(haptics.has_device());
    EXPECT_EQ(logged, "debug: vibrate\ndebug: vibrate\n");
}

TEST(HapticsVibrate, WithoutAHapticDeviceFallsBackToTheLogLine) {
    Haptics haptics(/*headless=*/false);
    log::begin_capture();
    haptics.vibrate_once();
    const std::string logged = log::end_capture();
    if (haptics.has_device()) GTEST_SKIP() << "this machine has a haptic device";
    EXPECT_NE(logged.find("debug: vibrate\n"), std::string::npos) << logged;
}

}  // namespace
