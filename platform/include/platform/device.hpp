#pragma once
// What the game may ask about the device (overridable from the command line).
#include <string>

namespace platform {

class Device {
  public:
    /// System memory in MB (--device-memory overrides).
    static int systemMemorySize();
    /// Model text (--device-model overrides).
    static std::string deviceModel();
    /// False when the network is unreachable (--offline).
    static bool internetReachable();
};

}  // namespace platform
