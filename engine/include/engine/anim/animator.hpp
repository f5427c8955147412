#pragma once
// Plays keyframed states on its own object (see animator_state.hpp for the scene data) and
// keeps named parameters (bool, int, float, trigger) that transitions and game code read.
//
// It starts in `defaultState` (empty: the first state) on its first frame. Every LateUpdate it
// first takes the current state's first transition whose condition holds, then advances the
// state's clock by the frame's game time (scaled) and poses the object. A state that does not
// loop holds its last pose. Disabled, or on a hidden object, it is frozen where it was and
// resumes from there.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator_state.hpp"
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace engine {

class Animator : public Component {
  public:
    std::vector<AnimatorState> states;
    std::string defaultState;

    static void describe(TypeBuilder<Animator>& t);

    // Parameters are made by the first Set; reading one never set gives false / 0. Setting a
    // parameter under a name that already holds another kind is refused with an error line.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInt(const std::string& name, int value);
    int GetInt(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    /// Stays set until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    /// Enters `state` from its start (also when it is the current one); the object is posed at
    /// the next LateUpdate. An unknown name is logged and changes nothing.
    void Play(const std::string& state);

    /// Empty before the first frame and when the animator has no state.
    const std::string& current_state() const { return current_; }
    /// Seconds since the current state was entered (wrapped for a looping state).
    float state_time() const { return state_time_; }
    /// A state that does not loop has reached its end.
    bool state_finished() const;

    void LateUpdate() override;

  private:
    enum class ParameterKind { boolean, integer, real, trigger };
    struct Parameter {
        ParameterKind kind = ParameterKind::boolean;
        double number = 0;  // bool and trigger: 0 or 1; exact for every int
    };

    const AnimatorState* find_state(const std::string& name) const;
    void enter(const AnimatorState& state);
    void take_transition();
    static const char* kind_name(ParameterKind kind);
    void set_parameter(const std::string& name, ParameterKind kind, double value);
    double read_parameter(const std::string& name, ParameterKind kind) const;

    std::map<std::string, Parameter, std::less<>> parameters_;
    std::string current_;
    float state_time_ = 0;
    bool started_playing_ = false;
};

}  // namespace engine
