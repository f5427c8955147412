#include "engine/input/input.hpp"

#include <algorithm>

namespace engine {

bool Input::key_went_down(const std::string& name) const {
    return std::find(keys_.begin(), keys_.end(), name) != keys_.end();
}

void Input::begin_frame() {
    went_down_ = went_up_ = false;
    keys_.clear();
    // Ended touches last one frame; the others stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled;
    });
    for (auto& t : touches_) t.phase = TouchPhase::stationary;
}

void Input::swallow_frame() {
    went_down_ = held_ = went_up_ = false;
    keys_.clear();
    touches_.clear();
}

void Input::pointer_down(Vec2 screen) {
    pointer_ = screen;
    if (!held_) {
        went_down_ = true;
        press_ = screen;
        // A finger already down (which may be what drives this pointer) keeps touch 0. A press
        // right after a release between two frames begins the stand-in touch again.
        if (Touch* t = pointer_touch())
            *t = {Touch::kPointerFingerId, TouchPhase::began, screen};
        else if (!finger_down())
            touches_.insert(touches_.begin(), {Touch::kPointerFingerId, TouchPhase::began, screen});
    }
    held_ = true;
}

void Input::pointer_move(Vec2 screen) {
    pointer_ = screen;
    Touch* t = pointer_touch();
    if (t == nullptr || !held_ || t->phase == TouchPhase::ended) return;
    if (t->phase != TouchPhase::began) t->phase = TouchPhase::moved;
    t->position = screen;
}

void Input::pointer_up(Vec2 screen) {
    pointer_ = screen;
    if (held_) went_up_ = true;
    held_ = false;
    if (Touch* t = pointer_touch()) {
        t->phase = TouchPhase::ended;
        t->position = screen;
    }
}

Touch* Input::find_touch(int finger_id) {
    for (auto& t : touches_)
        if (t.finger_id == finger_id) return &t;
    return nullptr;
}

Touch* Input::pointer_touch() {
    return find_touch(Touch::kPointerFingerId);
}

bool Input::finger_down() const {
    return std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
        return t.finger_id != Touch::kPointerFingerId && t.phase != TouchPhase::ended &&
               t.phase != TouchPhase::cancelled;
    });
}

void Input::touch_event(int finger_id, TouchPhase phase, Vec2 screen) {
    Touch* t = find_touch(finger_id);
    if (!t) {
        // A real finger takes over from the pointer's stand-in touch.
        std::erase_if(touches_, [](const Touch& touch) {
            return touch.finger_id == Touch::kPointerFingerId;
        });
        if (!multi_touch_ && !touches_.empty()) return;
        // A finger that was never seen down starts as a new touch whatever the event says.
        touches_.push_back({finger_id, TouchPhase::began, screen});
        t = &touches_.back();
        if (phase == TouchPhase::moved || phase == TouchPhase::stationary)
            phase = TouchPhase::began;
    }
    // A touch that began this frame keeps "began" even if it also moved.
    if (!(t->phase == TouchPhase::began &&
          (phase == TouchPhase::moved || phase == TouchPhase::stationary)))
        t->phase = phase;
    t->position = screen;

    const bool first = &touches_.front() == t;
    if (touches_drive_pointer_ && first) {
        switch (phase) {
            case TouchPhase::began:
                pointer_down(screen);
                break;
            case TouchPhase::moved:
            case TouchPhase::stationary:
                pointer_move(screen);
                break;
            case TouchPhase::ended:
            case TouchPhase::cancelled:
                pointer_up(screen);
                break;
        }
    }
}

}  // namespace engine
