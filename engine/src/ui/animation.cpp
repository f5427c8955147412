/*
 * Plays named clips on a game object. Play selects a clip, rewinds it and poses the object at
 * once; LateUpdate then advances the time each frame and poses again until the clip ends or Stop
 * is called. The current clip is kept by name and looked up each frame, so no pointer into `clips`
 * outlives a change to that list.
 */
#include "engine/ui/animation.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "anim/animator_pose.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

void Animation::describe(TypeBuilder<Animation>& t) {
    t.setting("clips", &Animation::clips)
        .setting("clip", &Animation::clip)
        .setting("playAutomatically", &Animation::playAutomatically)
        .state("currentClip", &Animation::current_clip)
        .state("time", &Animation::time)
        .state("isPlaying", &Animation::isPlaying)
        .operation("Play", static_cast<void (Animation::*)()>(&Animation::Play))
        .operation("PlayClip",
                   static_cast<void (Animation::*)(const std::string&)>(&Animation::Play))
        .operation("Stop", &Animation::Stop);
}

const AnimatorState* Animation::find_clip(const std::string& name) const {
    for (const AnimatorState& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// An empty `clip` means the first in the list; a name that matches nothing gives null rather than
// falling back to the first.
const AnimatorState* Animation::default_clip() const {
    if (clip.empty()) return clips.empty() ? nullptr : &clips.front();
    return find_clip(clip);
}

void Animation::Play() {
    if (const AnimatorState* c = default_clip()) {
        Play(c->name);
        return;
    }
    // No clips and no name set is a silent no-op; only a name that cannot be found is reported.
    if (!clip.empty())
        log::error("Animation on '{}': no clip \"{}\" to play", game_object().path(), clip);
}

void Animation::Play(const std::string& name) {
    const AnimatorState* c = find_clip(name);
    if (!c) {
        log::error("Animation on '{}': no clip \"{}\" to play", game_object().path(), name);
        return;
    }
    current_ = c->name;
    time_ = 0;
    playing_ = true;
    // Posed at once, so the first frame shows the clip's start rather than the rest pose.
    pose_object(*c, 0, game_object());
}

// Keeps the time and the last pose; a later Play starts from zero.
void Animation::Stop() {
    playing_ = false;
}

void Animation::OnEnable() {
    if (playAutomatically) Play();
}

void Animation::LateUpdate() {
    if (!playing_) return;
    const AnimatorState* c = find_clip(current_);
    if (!c) {
        playing_ = false;
        return;
    }
    const float dt = Runtime::has_current() ? Runtime::current().time().delta_time() : 0.0f;
    if (c->loop && c->length > 0) {
        // Carries the overshoot into the next round: length 2, time 1.9 and a step of 0.3 give
        // 0.2.
        time_ = std::fmod(time_ + dt, c->length);
    } else {
        // Clamped so the last pose lands exactly on the clip's end; it is still applied below
        // after `playing_` drops. Looping clips of zero length also end here, as fmod by zero
        // gives NaN.
        time_ = std::min(time_ + dt, c->length);
        if (time_ >= c->length) playing_ = false;
    }
    pose_object(*c, time_, game_object());
}

}  // namespace engine
