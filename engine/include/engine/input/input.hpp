#pragma once
// Pointer and touch state of the current frame, fed by the window's events or by the scripted
// input of a headless run. Positions are screen pixels of the game viewport, origin
// bottom-left, y up.
#include <string>
#include <vector>

#include "engine/math/vec.hpp"

namespace engine {

enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
    /// The finger id of the touch the primary pointer makes (see Input).
    static constexpr int kPointerFingerId = -1;

    int finger_id = 0;
    TouchPhase phase = TouchPhase::began;
    Vec2 position;
};

class Input {
  public:
    // Read by the game.
    bool pointer_went_down() const { return went_down_; }
    bool pointer_held() const { return held_; }
    bool pointer_went_up() const { return went_up_; }
    Vec2 pointer_position() const { return pointer_; }
    /// Where the primary pointer last went down. Events that arrive together (a slow frame, or
    /// the queue of a window that is still starting) can move the pointer on within the frame of
    /// the press: what the press lands on is decided here, not at `pointer_position`.
    Vec2 pointer_press_position() const { return press_; }

    /// On the desktop the mouse stands for the finger: while no real or scripted touch is down,
    /// the held primary pointer also appears as touch 0 (finger `Touch::kPointerFingerId`), with
    /// the phases a finger would have. It never drives the pointer back, and a touch that begins
    /// takes its place at once.
    int touch_count() const { return static_cast<int>(touches_.size()); }
    /// Touch `i` of this frame; touch 0 is the first finger down.
    const Touch& touch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }

    /// When on, the first touch also drives the primary pointer (down, move, up).
    bool simulate_mouse_with_touches() const { return touches_drive_pointer_; }
    void set_simulate_mouse_with_touches(bool on) { touches_drive_pointer_ = on; }
    /// When off, only the first finger counts.
    bool multi_touch_enabled() const { return multi_touch_; }
    void set_multi_touch_enabled(bool on) { multi_touch_ = on; }

    /// Keys pressed this frame, by name ("Escape").
    bool key_went_down(const std::string& name) const;

    // Fed by the backend, between frames. `begin_frame` clears this frame's edges first.
    void begin_frame();
    void pointer_down(Vec2 screen);
    void pointer_move(Vec2 screen);
    void pointer_up(Vec2 screen);
    void touch_event(int finger_id, TouchPhase phase, Vec2 screen);
    void key_down(std::string name) { keys_.push_back(std::move(name)); }
    /// Takes this frame's pointer, touches and keys away from everything that reads them after
    /// (a full-screen ad that holds them); a press under way is let go.
    void swallow_frame();

  private:
    Touch* find_touch(int finger_id);
    /// The touch the pointer makes, or null.
    Touch* pointer_touch();
    /// A real or scripted touch that has not ended.
    bool finger_down() const;

    bool went_down_ = false, held_ = false, went_up_ = false;
    Vec2 pointer_;
    Vec2 press_;
    std::vector<Touch> touches_;
    std::vector<std::string> keys_;
    bool touches_drive_pointer_ = true;
    bool multi_touch_ = true;
};

}  // namespace engine
