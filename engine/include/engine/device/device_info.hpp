#pragma once
// What the game knows about the machine it runs on. Tools and tests pretend to be another
// device through the overrides (`--device-memory`, `--device-model`, `--offline`).
#include <optional>
#include <string>

namespace engine {

struct DeviceOverrides {
    std::optional<int> system_memory_mb;
    std::optional<std::string> model;
    bool offline = false;
};

struct DeviceInfo {
    /// Where the machine does not say (the browser), a device that can run everything.
    static constexpr int assumed_memory_mb = 4096;

    int system_memory_mb = 0;
    /// False when the machine did not tell its memory and `assumed_memory_mb` stands in.
    bool memory_known = true;
    std::string model;
    bool online = true;

    /// The real values, except where `overrides` gives one. An override that makes no sense
    /// (memory below 1 MB, an empty model) is refused with an error line and the real value kept.
    static DeviceInfo detect(const DeviceOverrides& overrides = {});
    /// The same from the memory the machine reported (0 or less: it did not say), so an unknown
    /// size never makes a device count as short of memory.
    static DeviceInfo from_detected(int detected_memory_mb, const DeviceOverrides& overrides);
};

}  // namespace engine
