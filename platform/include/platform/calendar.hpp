#pragma once
// The calendar the game reads: the UTC date and time of the device (`--now` sets it at start,
// a scripted clock step moves it). Seconds since the Unix epoch.
namespace platform {

class Calendar {
  public:
    static double UtcNow();
};

}  // namespace platform
