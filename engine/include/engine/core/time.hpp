#pragma once
// Frame time, scaled and unscaled, and the game and real clocks. In headless runs the clock is
// virtual: every frame lasts the fixed frame time and real time advances by the same amount.
#include <cstdint>

namespace engine {

class Time {
  public:
    /// Seconds since the previous frame, scaled by the time scale.
    float delta_time() const { return delta_time_; }
    float unscaled_delta_time() const { return unscaled_delta_time_; }
    float time_scale() const { return time_scale_; }
    /// Negative values are treated as 0.
    void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
    /// Seconds of game time since the start (sum of scaled frame times).
    double time() const { return game_time_; }
    /// Seconds of real time since the start.
    double realtime() const { return real_time_; }
    std::uint64_t frame_count() const { return frame_count_; }

    /// Called once at the start of every frame with the unscaled frame time.
    void advance(float unscaled_dt) {
        if (unscaled_dt < 0) unscaled_dt = 0;
        unscaled_delta_time_ = unscaled_dt;
        delta_time_ = unscaled_dt * time_scale_;
        game_time_ += delta_time_;
        real_time_ += unscaled_dt;
        ++frame_count_;
    }

  private:
    float delta_time_ = 0;
    float unscaled_delta_time_ = 0;
    float time_scale_ = 1;
    double game_time_ = 0;
    double real_time_ = 0;
    std::uint64_t frame_count_ = 0;
};

}  // namespace engine
