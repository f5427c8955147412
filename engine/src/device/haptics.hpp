#pragma once
// Short vibrations. SDL's haptic subsystem is opened on the first vibration only, since most
// desktops have no haptic device; without one a vibration is a debug line "vibrate".
#include <cstdint>

struct _SDL_Haptic;

namespace engine {

class Haptics {
  public:
    /// Headless never touches a device.
    explicit Haptics(bool headless) : headless_(headless) {}
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    void vibrate_once();
    /// True once a rumble-capable device has been opened.
    bool has_device() const { return device_ != nullptr; }

  private:
    void open_device();

    bool headless_;
    bool tried_to_open_ = false;
    bool subsystem_started_ = false;
    _SDL_Haptic* device_ = nullptr;
};

}  // namespace engine
