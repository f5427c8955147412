#pragma once
// A one-shot vibration of the device: SDL haptics where the machine has a rumble device, a
// debug line "vibrate" otherwise. Every call is counted so tests can see it.
namespace platform {

class Vibration {
  public:
    static void Vibrate();
    /// Vibrations asked for since the start of the run.
    static int count();
};

}  // namespace platform
