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

// The browser reports no memory size (SDL_GetSystemRAM() is 0 there): a size the machine does
// not tell must not make it a low-memory device, which would drop the hand's outline, the 60
// frames a second and the online services.
TEST(DeviceInfoFromDetected, AnUnknownMemorySizeCountsAsACapableDevice) {
    struct Case {
        int detected;
        std::optional<int> override_mb;
        int memory;
        bool known;
    };
    const Case cases[] = {
        {0, {}, DeviceInfo::assumed_memory_mb, false},
        {-1, {}, DeviceInfo::assumed_memory_mb, false},
        {2048, {}, 2048, true},
        {1, {}, 1, true},
        {0, 512, 512, true},                           // a pretended device still wins
        {0, 0, DeviceInfo::assumed_memory_mb, false},  // a refused override keeps the stand-in
    };
    for (const Case& c : cases) {
        DeviceOverrides overrides;
        overrides.system_memory_mb = c.override_mb;
        log::begin_capture();
        const DeviceInfo info = DeviceInfo::from_detected(c.detected, overrides);
        const std::string logged = log::end_capture();
        SCOPED_TRACE("detected " + std::to_string(c.detected));
        EXPECT_EQ(info.system_memory_mb, c.memory);
        EXPECT_EQ(info.memory_known, c.known);
        EXPECT_EQ(logged.find("does not tell its memory") != std::string::npos, !c.known) << logged;
    }
    // Above what the game asks of a device for every one of its extras (3400 MB at most).
    EXPECT_GE(DeviceInfo::assumed_memory_mb, 3400);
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
