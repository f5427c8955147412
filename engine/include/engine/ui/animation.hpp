#pragma once
// Plays one clip at a time on its own object, with the keys of an Animator state (see
// engine/anim/animator_state.hpp; transitions are ignored here). Whenever it is enabled with
// playAutomatically set, the default clip (`clip`, or the first one when empty) plays from its
// start, so enabling a tile's Animation replays its entrance. A clip that does not loop holds
// its last pose and then stops playing. Time is the frame's game time (scaled).
//
//   {"type": "Animation", "clip": "unlock",
//    "clips": [{"name": "unlock", "length": 0.3,
//               "keys": [{"time": 0, "scale": [0, 0]}, {"time": 0.3, "scale": [1, 1]}]}]}
#include <string>
#include <vector>

#include "engine/anim/animator_state.hpp"
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace engine {

class Animation : public Component {
  public:
    std::vector<AnimatorState> clips;
    std::string clip;
    bool playAutomatically = true;

    static void describe(TypeBuilder<Animation>& t);

    /// Plays the default clip from its start.
    void Play();
    /// Plays `name` from its start; an unknown name is logged and changes nothing.
    void Play(const std::string& name);
    /// Stops where it is (the pose stays).
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const { return playing_ && current_ == name; }
    /// The clip playing or played last (empty before any).
    const std::string& current_clip() const { return current_; }
    /// Seconds into that clip (wrapped for a looping one).
    float time() const { return time_; }

    void OnEnable() override;
    void LateUpdate() override;

  private:
    const AnimatorState* find_clip(const std::string& name) const;
    const AnimatorState* default_clip() const;

    std::string current_;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace engine
