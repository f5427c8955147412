#pragma once
// Scripted input for headless runs (`--input FILE`): a JSON array of events, each taking effect
// at the start of its frame, e.g.
//   [{"frame": 30, "pointer": "down", "world": [0.0, -2.0]},
//    {"frame": 40, "touch": "began", "screen": [120, 300]},
//    {"frame": 50, "focus": false},
//    {"frame": 60, "key": "Escape"},
//    {"frame": 70, "clock": "+4h"},
//    {"frame": 80, "press": "Canvas/WonPanel/Next"}]
// Pointer and touch events give exactly one of "world" (world units) or "screen" (pixels);
// a touch may name its finger ("finger": 1, default 0) for multi-touch. A held pointer is also
// touch 0 while no touch is down, as the mouse is on the desktop (see Input). A clock event moves
// the calendar only (see engine/core/calendar_clock.hpp): a sign, then Nd, Nh, Nm, Ns in that
// order. Events are listed in frame order (one listed before the frame of the event above it
// is refused); events of one frame take effect in their written order. A press names a button
// by its object path, looked up in the active scene, then in the one that survives scene
// changes ("[persistent]/..." looks only there): the pointer goes down at the centre of the
// button as drawn in that frame and up in the next, so whatever is drawn over the button takes
// it.
#include "engine/input/input.hpp"
#include "engine/math/vec.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class PointerPhase { down, move, up };
enum class ScriptSpace { world, screen };

struct ScriptedPointer {
    PointerPhase phase = PointerPhase::down;
    ScriptSpace space = ScriptSpace::world;
    Vec2 position;
    bool operator==(const ScriptedPointer&) const = default;
};

struct ScriptedTouch {
    TouchPhase phase = TouchPhase::began;
    ScriptSpace space = ScriptSpace::screen;
    Vec2 position;
    int finger = 0;
    bool operator==(const ScriptedTouch&) const = default;
};

struct ScriptedFocus {
    bool focused = true;
    bool operator==(const ScriptedFocus&) const = default;
};

struct ScriptedKey {
    std::string name;  // an SDL key name, e.g. "Escape", "Space", "A"
    bool operator==(const ScriptedKey&) const = default;
};

struct ScriptedClock {
    std::string step;  // as written, e.g. "+4h"
    long long seconds = 0;
    bool operator==(const ScriptedClock&) const = default;
};

struct ScriptedPress {
    std::string path;       // the button's object path
    std::size_t event = 0;  // its place in the script, for messages
    bool operator==(const ScriptedPress&) const = default;
};

using ScriptedAction = std::variant<ScriptedPointer, ScriptedTouch, ScriptedFocus, ScriptedKey,
                                    ScriptedClock, ScriptedPress>;

struct ScriptedEvent {
    int frame = 0;
    ScriptedAction action;
    bool operator==(const ScriptedEvent&) const = default;
};

/// Events ordered by frame; events of the same frame keep the order they were given in.
class InputScript {
  public:
    InputScript() = default;
    explicit InputScript(std::vector<ScriptedEvent> events, std::string source = "input script");

    const std::vector<ScriptedEvent>& events() const { return events_; }
    std::span<const ScriptedEvent> events_at(int frame) const;
    /// The frame of the last event, or -1 when there are none.
    int last_frame() const { return events_.empty() ? -1 : events_.back().frame; }
    /// Where the script came from (its file), for messages.
    const std::string& source() const { return source_; }

  private:
    std::vector<ScriptedEvent> events_;
    std::string source_;
};

/// Parses script text. On failure returns nothing and sets `error` to one line naming
/// `source_name`, the JSON path of the faulty value (e.g. "/3/pointer") and the reason.
std::optional<InputScript> parse_input_script(std::string_view text, std::string_view source_name,
                                              std::string* error);
/// Reads and parses a script file (a regular file of at most 16 MB); errors name the file.
std::optional<InputScript> load_input_script(const std::string& path, std::string* error);

/// The script text for `events`, which parse_input_script reads back to the same events.
std::string input_script_text(std::span<const ScriptedEvent> events);

/// A drag along `world_path` for tools: a pointer down on the first point at `frame_start`,
/// a move to each further point every `frames_per_step` frames (at least 1), and an up on the
/// last point one step after the last move. An empty path gives no events.
std::vector<ScriptedEvent> drag_events(int frame_start, const std::vector<Vec2>& world_path,
                                       int frames_per_step);

}  // namespace engine
