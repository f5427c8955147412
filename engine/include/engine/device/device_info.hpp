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
    int system_memory_mb = 0;
    std::string model;
    bool online = true;

    /// The real values, except where `overrides` gives one. An override that makes no sense
    /// (memory below 1 MB, an empty model) is refused with an error line and the real value kept.
    static DeviceInfo detect(const DeviceOverrides& overrides = {});
};

}  // namespace engine
