/*
 * Runs a state machine that poses its object from keyed states. Code and wired operations write
 * typed parameters; each LateUpdate takes at most one transition on them, advances the state's
 * clock and hands state and time to pose_object. The current state is kept by name and looked up
 * in `states` whenever it is needed, so a name found there no longer leaves the object as it is.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "animator_pose.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
void Animator::describe(TypeBuilder<Animator>& t) {
    t.setting("states", &Animator::states);
    t.setting("defaultState", &Animator::defaultState);
    t.state("enabled", [](const Animator& a) { return a.enabled(); });
    t.state("state", &Animator::current_state);
    t.state("stateTime", &Animator::state_time);
    t.state("parameters", [](const Animator& a) {
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        for (const auto& [name, p] : a.parameters_) {
            // All kinds share one double, so the kind decides the dumped type: a set trigger shows
            // as true, not 1.
            switch (p.kind) {
                case ParameterKind::boolean:
                case ParameterKind::trigger:
                    values[name] = p.number != 0;
                    break;
                case ParameterKind::integer:
                    values[name] = static_cast<int>(p.number);
                    break;
                case ParameterKind::real:
                    values[name] = dump_float(static_cast<float>(p.number));
                    break;
            }
        }
        return values;
    });
    t.operation("Play", &Animator::Play);
    t.operation("SetTrigger", &Animator::SetTrigger);
}

// ---- parameters ---------------------------------------------------------------------------

const char* Animator::kind_name(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::boolean:
            return "a bool";
        case ParameterKind::integer:
            return "an int";
        case ParameterKind::real:
            return "a float";
        case ParameterKind::trigger:
            return "a trigger";
    }
    return "?";
}

// The first write fixes a parameter's kind: after SetInt("n", 3), SetBool("n", true) logs an error
// and n stays an integer holding 3.
void Animator::set_parameter(const std::string& name, ParameterKind kind, double value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        parameters_.emplace(name, Parameter{kind, value});
        return;
    }
    if (it->second.kind != kind) {
        log::error("Animator on '{}': parameter \"{}\" is {}, not {}; left unchanged", this->name(),
                   name, kind_name(it->second.kind), kind_name(kind));
        return;
    }
    it->second.number = value;
}

double Animator::read_parameter(const std::string& name, ParameterKind kind) const {
    auto it = parameters_.find(name);
    // A name never written reads as 0 or false without an error.
    if (it == parameters_.end()) return 0;
    if (it->second.kind != kind) {
        log::error("Animator on '{}': parameter \"{}\" is {}, not {}", this->name(), name,
                   kind_name(it->second.kind), kind_name(kind));
        return 0;
    }
    return it->second.number;
}

void Animator::SetBool(const std::string& name, bool value) {
    set_parameter(name, ParameterKind::boolean, value);
}
bool Animator::GetBool(const std::string& name) const {
    return read_parameter(name, ParameterKind::boolean) != 0;
}
void Animator::SetInt(const std::string& name, int value) {
    set_parameter(name, ParameterKind::integer, value);
}
int Animator::GetInt(const std::string& name) const {
    return static_cast<int>(read_parameter(name, ParameterKind::integer));
}
void Animator::SetFloat(const std::string& name, float value) {
    set_parameter(name, ParameterKind::real, value);
}
float Animator::GetFloat(const std::string& name) const {
    return static_cast<float>(read_parameter(name, ParameterKind::real));
}
// Stays set until a transition testing it is taken or ResetTrigger clears it, so it can wait for a
// later state.
void Animator::SetTrigger(const std::string& name) {
    set_parameter(name, ParameterKind::trigger, 1);
}
void Animator::ResetTrigger(const std::string& name) {
    set_parameter(name, ParameterKind::trigger, 0);
}
bool Animator::IsTriggerSet(const std::string& name) const {
    return read_parameter(name, ParameterKind::trigger) != 0;
}

// ---- states -------------------------------------------------------------------------------

const AnimatorState* Animator::find_state(const std::string& name) const {
    // Of states with the same name the first wins. The pointer lies inside `states`, so changing
    // that list can invalidate it.
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// Entering the current state again restarts it. Setting started_playing_ keeps the first
// LateUpdate from replacing a state chosen by Play with the default.
void Animator::enter(const AnimatorState& state) {
    current_ = state.name;
    state_time_ = 0;
    started_playing_ = true;
}

void Animator::Play(const std::string& state) {
    if (const AnimatorState* s = find_state(state)) {
        enter(*s);
        return;
    }
    log::error("Animator on '{}': no state \"{}\" to play", name(), state);
}

// LateUpdate stops a non-looping clock exactly at `length`, which makes this comparison true; a
// looping state never finishes.
bool Animator::state_finished() const {
    const AnimatorState* s = find_state(current_);
    return s && !s->loop && state_time_ >= s->length;
}

void Animator::take_transition() {
    const AnimatorState* s = find_state(current_);
    if (!s) return;
    for (const AnimatorTransition& t : s->transitions) {
        auto it = parameters_.find(t.parameter);
        if (it == parameters_.end()) {
            // A bool never set reads as false.
            if (t.trigger || t.is) continue;
        } else if (t.trigger) {
            if (it->second.kind != ParameterKind::trigger || it->second.number == 0) continue;
            it->second.number = 0;  // consumed
        } else if (it->second.kind != ParameterKind::boolean || (it->second.number != 0) != t.is) {
            // Only a bool can match here: an int holding 1 does not count as true.
            continue;
        }
        // The first transition that passes ends the search, even when `to` names no state; its
        // trigger is used up either way.
        if (const AnimatorState* next = find_state(t.to)) enter(*next);
        return;
    }
}

void Animator::LateUpdate() {
    if (!started_playing_) {
        const AnimatorState* first = nullptr;
        if (!defaultState.empty()) {
            first = find_state(defaultState);
            if (!first)
                log::error("Animator on '{}': no state \"{}\" to start in", name(), defaultState);
        } else if (!states.empty()) {
            first = &states.front();
        }
        started_playing_ = true;  // an unusable default is reported once
        if (!first) return;
        enter(*first);
    }
    // Comes before the clock moves, so a state entered here is posed in this same frame, already
    // one step in.
    take_transition();
    const AnimatorState* s = find_state(current_);
    if (!s) return;
    const float dt = time().delta_time();
    // With length 2, a clock at 1.9 and a step of 0.2, a looping state wraps to 0.1 and another
    // stops at 2. Length 0 must not reach fmod, which would give NaN.
    if (s->loop && s->length > 0)
        state_time_ = std::fmod(state_time_ + dt, s->length);
    else
        state_time_ = std::min(state_time_ + dt, s->length);
    // A stopped state is still posed every frame, so its keyed properties override changes made
    // elsewhere.
    pose_object(*s, state_time_, game_object());
}

}  // namespace engine
