#pragma once
// The run's display wishes that the splash sets from the device class: the graphics quality
// level, the frame rate to aim for, and whether the screen may dim and sleep. The engine has
// no switches of its own for them yet; they are kept here, for the whole run, so the app's
// loop and the renderer can follow them and the state dump shows them.
#include <nlohmann/json_fwd.hpp>

namespace game {

class DisplaySettings {
  public:
    /// No frame rate asked for: the loop keeps its own pace.
    static constexpr int kDefaultFrameRate = -1;

    static int quality_level() { return quality_level_; }
    static void set_quality_level(int level);
    static int target_frame_rate() { return target_frame_rate_; }
    static void set_target_frame_rate(int frames_per_second);
    /// The screen stays on while the game runs (a phone's sleep timeout "never").
    static bool screen_never_sleeps() { return screen_never_sleeps_; }
    static void set_screen_never_sleeps(bool never);

    /// Back to the start-up values (tests).
    static void reset();

  private:
    static inline int quality_level_ = 0;
    static inline int target_frame_rate_ = kDefaultFrameRate;
    static inline bool screen_never_sleeps_ = false;
};

}  // namespace game
