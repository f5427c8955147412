#pragma once
// The device a run plays on, for the layers above the engine: what it is (memory, model,
// network) and its vibration motor. install_device keeps both as services of the runtime.
#include "engine/device/device_info.hpp"

namespace engine {

class Runtime;

/// Detects the device, applying `overrides` (from the command line), and sets up vibrations;
/// headless runs never open a haptic device.
void install_device(Runtime& rt, const DeviceOverrides& overrides, bool headless);

/// The current run's device; this machine's own values when install_device was not called.
const DeviceInfo& device_info();

/// One short vibration; a debug line "vibrate" when there is no device to do it.
void vibrate_once();

}  // namespace engine
