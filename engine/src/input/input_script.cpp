/*
 * Turns JSON text into a frame-ordered list of input events, and writes such a list back as JSON.
 * Loading goes from the size-capped file read to a limit check on the raw text, then the JSON
 * parse, then a check of each event in turn. The helpers report a bad value by throwing a
 * ScriptFault, which parse_input_script turns into an error text and an empty result. The finished
 * InputScript keeps its events sorted by frame, and the lookup by frame depends on that order.
 * Events can also be built in code, for example as a drag along a path, and written out in the
 * same format.
 */
#include "engine/input/input_script.hpp"

#include <SDL_keyboard.h>

#include <fmt/format.h>
#include "engine/core/calendar_clock.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include "engine/compat/from_chars.hpp"

#include "scene/json_file.hpp"
#include "scene/json_limits.hpp"

namespace engine {
namespace {

using nlohmann::json;

// The longest stored solution is about 10 KB.
constexpr std::size_t kMaxInputScriptBytes = std::size_t{16} << 20;

// An event must hold exactly one of these keys. event_kind returns a view into this array, so the
// view stays valid after the JSON is gone.
constexpr std::array<std::string_view, 6> kind_keys = {"pointer", "touch", "focus",
                                                       "key",     "clock", "press"};
// The order must match the values of PointerPhase counted from 0: parsing casts the index of the
// name to the enum, and writing uses the enum as the index. "move" is index 1 both ways.
constexpr std::array<std::string_view, 3> pointer_phase_names = {"down", "move", "up"};
// Tied to the values of TouchPhase in the same way as the pointer names above, so a reordering
// here would silently change the phases of existing scripts.
constexpr std::array<std::string_view, 5> touch_phase_names = {"began", "moved", "stationary",
                                                               "ended", "cancelled"};

/// A fault in the script: where (a JSON pointer) and why. Thrown inside the parser only.
struct ScriptFault {
    // Empty when the fault concerns the whole document, otherwise a path such as "/3/frame" for
    // the frame of the fourth event.
    std::string where;
    std::string reason;
};

// Applies the JSON pointer escapes in one pass, so the "~" written for a "/" is not escaped a
// second time: "a/b~c" becomes "a~1b~0c".
std::string escape_pointer_token(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string child(const std::string& where, std::string_view key) {
    return where + "/" + escape_pointer_token(key);
}

// Array elements are numbered from 0 and need no escaping: child("", 3) gives "/3".
std::string child(const std::string& where, std::size_t index) {
    return where + "/" + std::to_string(index);
}

// Lists names for a message, with "or" before the last one: the pointer phases come out as "down,
// move or up".
template <std::size_t N>
std::string joined(const std::array<std::string_view, N>& names) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out += i + 1 == N ? " or " : ", ";
        out += names[i];
    }
    return out;
}

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The last branch takes whatever is left, which for a value parsed from JSON text is null.
const char* type_name(const json& value) {
    return value.is_number()    ? "a number"
           : value.is_string()  ? "a string"
           : value.is_boolean() ? "a boolean"
           : value.is_array()   ? "an array"
           : value.is_object()  ? "an object"
                                : "null";
}

// Returns a frame from 0 to INT_MAX or throws. A number written as 3.0 is stored by nlohmann as a
// float, so it is refused although its value is whole.
int parse_frame(const json& event, const std::string& where) {
    const auto it = event.find("frame");
    if (it == event.end()) throw ScriptFault{where, "missing \"frame\""};
    const std::string at = child(where, "frame");
    if (!it->is_number_integer()) {
        throw ScriptFault{at, "the frame must be a whole number, got " + it->dump()};
    }
    // nlohmann stores an integer without a minus sign as unsigned. It is compared as such, because
    // 18446744073709551615 read as a signed value would turn into -1 and be reported as negative.
    if (it->is_number_unsigned()) {
        if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) {
            throw ScriptFault{at, "the frame " + it->dump() + " is too large"};
        }
        return static_cast<int>(it->get<std::uint64_t>());
    }
    // From parsed text, only numbers with a minus sign get here. "-0" is one of them and passes as
    // frame 0.
    const auto frame = it->get<std::int64_t>();
    if (frame < 0) throw ScriptFault{at, "the frame must not be negative, got " + it->dump()};
    if (frame > INT_MAX) throw ScriptFault{at, "the frame " + it->dump() + " is too large"};
    return static_cast<int>(frame);
}

// Returns the index of the phase in `names`, which the caller casts to its enum. The message lists
// the accepted names on either kind of failure.
template <std::size_t N>
std::size_t parse_phase(const json& value, const std::string& at, std::string_view kind,
                        const std::array<std::string_view, N>& names) {
    const std::string expected = "(expected " + joined(names) + ")";
    if (!value.is_string()) {
        throw ScriptFault{at, "the " + std::string(kind) + " phase must be a string " + expected +
                                  ", got " + type_name(value)};
    }
    const auto& name = value.get_ref<const std::string&>();
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
        throw ScriptFault{at,
                          "unknown " + std::string(kind) + " phase \"" + name + "\" " + expected};
    }
    return static_cast<std::size_t>(it - names.begin());
}

// Accepts exactly two numbers. A fault in one coordinate points at that element, for example
// "/2/world/1" for y, while a wrong shape points at the whole array.
Vec2 parse_point(const json& value, const std::string& at) {
    if (!value.is_array() || value.size() != 2) {
        const std::string got = value.is_array() ? std::to_string(value.size()) + " values"
                                                 : std::string(type_name(value));
        throw ScriptFault{at, "a position must be an array of 2 numbers [x, y], got " + got};
    }
    std::array<float, 2> xy{};
    for (std::size_t i = 0; i < 2; ++i) {
        const json& c = value[i];
        if (!c.is_number()) {
            throw ScriptFault{child(at, i),
                              std::string("a coordinate must be a number, got ") + type_name(c)};
        }
        // A finite double can still be too large for a float: 1e39 becomes infinity here, and the
        // next check refuses it.
        xy[i] = static_cast<float>(c.get<double>());
        if (!std::isfinite(xy[i])) {
            throw ScriptFault{child(at, i), "the coordinate " + c.dump() + " is out of range"};
        }
    }
    return {xy[0], xy[1]};
}

// A missing finger means 0, which matches input_script_text leaving finger 0 out.
int parse_finger(const json& event, const std::string& where) {
    const auto it = event.find("finger");
    if (it == event.end()) return 0;
    // The type test must come first, since get on a string would throw nlohmann's own exception
    // instead of a ScriptFault. An unsigned value of 2^63 or more wraps to a negative number here,
    // so the lower bound refuses it as well.
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 1000) {
        throw ScriptFault{child(where, "finger"),
                          "a finger must be a whole number from 0 to 1000, got " + it->dump()};
    }
    return static_cast<int>(it->get<std::int64_t>());
}

/// The "world" or "screen" position of a pointer or touch event: exactly one must be given.
std::pair<ScriptSpace, Vec2> parse_position(const json& event, const std::string& where,
                                            std::string_view kind) {
    const bool has_world = event.contains("world");
    const bool has_screen = event.contains("screen");
    if (has_world && has_screen) {
        throw ScriptFault{
            where, "a " + std::string(kind) + " event gives \"world\" or \"screen\", not both"};
    }
    if (!has_world && !has_screen) {
        throw ScriptFault{
            where, "a " + std::string(kind) + " event needs a \"world\" or \"screen\" position"};
    }
    // Exactly one of the two keys is present at this point, so the lookup by `key` below cannot
    // fail.
    const char* key = has_world ? "world" : "screen";
    return {has_world ? ScriptSpace::world : ScriptSpace::screen,
            parse_point(event.at(key), child(where, key))};
}

// Checks the whole set of keys of an event before its values are read. An unknown key is an error
// rather than ignored, so a misspelled "finger" cannot quietly play as finger 0.
std::string_view event_kind(const json& event, const std::string& where) {
    std::vector<std::string_view> found;
    for (const auto& [key, value] : event.items()) {
        const bool detail = key == "world" || key == "screen" || key == "finger";
        if (key != "frame" && !detail && !contains(kind_keys, key)) {
            throw ScriptFault{child(where, key), "unknown key \"" + key + "\""};
        }
        // Keep the view of the constant name: `key` does not outlive this loop step.
        const auto kind = std::find(kind_keys.begin(), kind_keys.end(), key);
        if (kind != kind_keys.end()) found.push_back(*kind);
    }
    if (found.empty()) {
        throw ScriptFault{where, "no event kind (expected one of " + joined(kind_keys) + ")"};
    }
    // The message names the first two kinds found. nlohmann's default object iterates in key
    // order, so an event with "touch" and "key" is reported as "key" and "touch", whatever their
    // order in the text.
    if (found.size() > 1) {
        throw ScriptFault{where, "more than one event kind: \"" + std::string(found[0]) +
                                     "\" and \"" + std::string(found[1]) + "\""};
    }
    const std::string_view kind = found.front();
    // Positions belong to pointer and touch events, and a finger to touch events alone. An event
    // such as {"frame": 1, "focus": true, "finger": 2} is refused with the fault placed on its
    // "finger".
    for (const char* key : {"world", "screen", "finger"}) {
        const bool applies = std::string_view(key) == "finger"
                                 ? kind == "touch"
                                 : kind == "pointer" || kind == "touch";
        if (!applies && event.contains(key)) {
            throw ScriptFault{
                child(where, key),
                "\"" + std::string(key) + "\" does not apply to a " + std::string(kind) + " event"};
        }
    }
    return kind;
}

// Builds the action for the one kind that event_kind found. Five kinds are tested by name, so what
// reaches the end of the function must be "key".
ScriptedAction parse_action(const json& event, const std::string& where, std::size_t index) {
    const std::string_view kind = event_kind(event, where);
    const std::string at = child(where, kind);
    const json& value = event.at(std::string(kind));
    if (kind == "pointer") {
        const auto phase =
            static_cast<PointerPhase>(parse_phase(value, at, kind, pointer_phase_names));
        const auto [space, position] = parse_position(event, where, kind);
        return ScriptedPointer{phase, space, position};
    }
    if (kind == "touch") {
        const auto phase = static_cast<TouchPhase>(parse_phase(value, at, kind, touch_phase_names));
        const auto [space, position] = parse_position(event, where, kind);
        return ScriptedTouch{phase, space, position, parse_finger(event, where)};
    }
    if (kind == "focus") {
        if (!value.is_boolean()) {
            throw ScriptFault{at,
                              std::string("focus must be true or false, got ") + type_name(value)};
        }
        return ScriptedFocus{value.get<bool>()};
    }
    if (kind == "clock") {
        if (!value.is_string()) {
            throw ScriptFault{at, std::string("a clock step must be text such as \"+4h\", got ") +
                                      type_name(value)};
        }
        std::string why;
        const auto seconds = CalendarClock::parse_step(value.get<std::string>(), &why);
        if (!seconds) throw ScriptFault{at, why};
        // Both forms are kept: the text so that the script can be written back as it was given,
        // the seconds so that playing it needs no second parse.
        return ScriptedClock{value.get<std::string>(), *seconds};
    }
    if (kind == "press") {
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            throw ScriptFault{at, std::string("a press names a button's object path such as "
                                              "\"Canvas/WonPanel/Next\", got ") +
                                      (value.is_string() ? "an empty text" : type_name(value))};
        }
        // Whether the object exists can only be known when the event is played, so the index goes
        // along to let a late failure still name the event.
        return ScriptedPress{value.get<std::string>(), index};
    }
    if (!value.is_string()) {
        throw ScriptFault{at, std::string("a key must be a key name such as \"Escape\", got ") +
                                  type_name(value)};
    }
    const auto& name = value.get_ref<const std::string&>();
    // SDL decides which key names exist. The event keeps the name and not the key code.
    if (name.empty() || SDL_GetKeyFromName(name.c_str()) == SDLK_UNKNOWN) {
        throw ScriptFault{at, "unknown key name \"" + name + "\""};
    }
    return ScriptedKey{name};
}

// The first fault ends the parse with an exception, so a script is either taken whole or not at
// all.
std::vector<ScriptedEvent> parse_events(const json& root) {
    if (!root.is_array()) {
        throw ScriptFault{
            "", std::string("the script must be an array of events, got ") + type_name(root)};
    }
    std::vector<ScriptedEvent> events;
    events.reserve(root.size());
    for (std::size_t i = 0; i < root.size(); ++i) {
        const std::string where = child("", i);
        const json& event = root[i];
        if (!event.is_object()) {
            throw ScriptFault{where,
                              std::string("an event must be an object, got ") + type_name(event)};
        }
        const int frame = parse_frame(event, where);
        // A script is read top to bottom as it plays: an event listed after a later frame is
        // almost always a mistake in it (a pasted block, a wrong number).
        if (!events.empty() && frame < events.back().frame) {
            throw ScriptFault{child(where, "frame"),
                              "the frame " + std::to_string(frame) + " comes before frame " +
                                  std::to_string(events.back().frame) +
                                  " of the event above: events must be in frame order"};
        }
        // Events may share a frame, and their order in the list is then the order in which they
        // are played.
        events.push_back({frame, parse_action(event, where, i)});
    }
    return events;
}

// Through the shortest text that reads back as the same float, so 0.1f is written as 0.1.
double shortest_double(float value) {
    // fmt prints a float with the fewest digits that identify it. A direct widening to double
    // would put 0.10000000149011612 into the file for 0.1f.
    const std::string text = fmt::format("{}", value);
    double out = value;
    engine::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

json position_json(Vec2 p) {
    return json::array({shortest_double(p.x), shortest_double(p.y)});
}

const char* space_key(ScriptSpace space) {
    return space == ScriptSpace::world ? "world" : "screen";
}

}  // namespace

InputScript::InputScript(std::vector<ScriptedEvent> events, std::string source)
    : events_(std::move(events)), source_(std::move(source)) {
    // Events built in code may come in any order, and events_at needs them sorted. The sort is
    // stable so that events of one frame, such as a move and then an up, keep their order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
}

// Returns the events of exactly this frame as a view into the script, valid while the script lives
// and is not changed. With frames 1, 3, 3, 7, asking for 3 gives the two in the middle, and asking
// for 5 gives an empty span.
std::span<const ScriptedEvent> InputScript::events_at(int frame) const {
    const auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                        [](const auto& e, int f) { return e.frame < f; });
    // Starting from `first` is enough, since events of this frame cannot lie before it.
    const auto last = std::upper_bound(first, events_.end(), frame,
                                       [](int f, const auto& e) { return f < e.frame; });
    // Pointer and count: the web build's libc++ has no span from an iterator pair.
    return {events_.data() + (first - events_.begin()), static_cast<std::size_t>(last - first)};
}

// Returns the script, or nothing with the reason in `error` when that is not null. On success
// `error` is left untouched.
std::optional<InputScript> parse_input_script(std::string_view text, std::string_view source_name,
                                              std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<InputScript> {
        if (error) *error = std::string(source_name) + ": " + message;
        return std::nullopt;
    };
    // The limits are checked on the raw text, so a text that breaks them never reaches
    // json::parse.
    if (auto problem = scene::json_limit_problem(text)) {
        return fail(problem->pointer.empty() ? problem->reason
                                             : problem->pointer + ": " + problem->reason);
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        // Drop nlohmann's "[json.exception.parse_error.101] " tag; keep its line and column.
        std::string what = e.what();
        // The text must begin with the tag before anything is cut, otherwise a "] " inside the
        // message itself could lose its first half. The 2 covers the bracket and the space.
        if (const auto tag_end = what.find("] ");
            what.starts_with("[json") && tag_end != std::string::npos) {
            what.erase(0, tag_end + 2);
        }
        return fail("not valid JSON: " + what);
    }
    // Catching ScriptFault is enough because the helpers test a value's type before they read it,
    // so nlohmann's type errors do not arise.
    try {
        return InputScript(parse_events(root), std::string(source_name));
    } catch (const ScriptFault& fault) {
        return fail(fault.where.empty() ? fault.reason : fault.where + ": " + fault.reason);
    }
}

// Gives errors of the same "path: reason" form whether the read or the parse fails, as the path
// also serves as the source name.
std::optional<InputScript> load_input_script(const std::string& path, std::string* error) {
    std::string text, reason;
    if (!scene::read_text_file(path, kMaxInputScriptBytes, text, reason)) {
        const std::string_view unread = "cannot read the file: ";
        // Rewords one known message of the reader, so "cannot read the file: X" becomes "cannot
        // open input script: X". Other reasons, and this one if its wording ever changes, pass
        // through as they are.
        if (reason.starts_with(unread)) {
            reason = "cannot open input script: " + reason.substr(unread.size());
        }
        if (error) *error = path + ": " + reason;
        return std::nullopt;
    }
    return parse_input_script(text, path, error);
}

// Writes the events in the order given. The parser refuses a frame lower than the one before it,
// so the caller must pass them in frame order for the text to load again. An empty list gives "["
// and "]" on two lines.
std::string input_script_text(std::span<const ScriptedEvent> events) {
    // One event a line: scripts are read and diffed by people.
    std::string text = "[";
    for (const auto& event : events) {
        // A braced list of pairs that start with a string makes nlohmann build an object, here
        // {"frame": n}, and not an array.
        json out = {{"frame", event.frame}};
        if (const auto* p = std::get_if<ScriptedPointer>(&event.action)) {
            out["pointer"] = pointer_phase_names[static_cast<std::size_t>(p->phase)];
            out[space_key(p->space)] = position_json(p->position);
        } else if (const auto* t = std::get_if<ScriptedTouch>(&event.action)) {
            out["touch"] = touch_phase_names[static_cast<std::size_t>(t->phase)];
            out[space_key(t->space)] = position_json(t->position);
            if (t->finger != 0) out["finger"] = t->finger;
        } else if (const auto* f = std::get_if<ScriptedFocus>(&event.action)) {
            out["focus"] = f->focused;
        } else if (const auto* k = std::get_if<ScriptedKey>(&event.action)) {
            out["key"] = k->name;
        } else if (const auto* c = std::get_if<ScriptedClock>(&event.action)) {
            out["clock"] = c->step;
        } else if (const auto* press = std::get_if<ScriptedPress>(&event.action)) {
            // The event index is not written: the parser gives each press its index from its place
            // in the array.
            out["press"] = press->path;
        }
        // A length of 1 means that the text holds just the opening bracket, so the first event
        // gets no comma before it.
        text += text.size() == 1 ? "\n  " : ",\n  ";
        text += out.dump();
    }
    return text + "\n]\n";
}

// Presses at the first point, moves through the others and releases at the last. Points A, B, C
// from frame 10 with 5 frames a step give down A at 10, move B at 15, move C at 20 and up C at 25.
// An empty path gives no events.
std::vector<ScriptedEvent> drag_events(int frame_start, const std::vector<Vec2>& world_path,
                                       int frames_per_step) {
    std::vector<ScriptedEvent> events;
    if (world_path.empty()) return events;
    // Zero or a negative step counts as 1, so no two events of the drag share a frame.
    const int step = std::max(frames_per_step, 1);
    auto pointer = [](PointerPhase phase, Vec2 at) {
        return ScriptedPointer{phase, ScriptSpace::world, at};
    };
    events.push_back({frame_start, pointer(PointerPhase::down, world_path.front())});
    int frame = frame_start;
    for (std::size_t i = 1; i < world_path.size(); ++i) {
        frame += step;
        events.push_back({frame, pointer(PointerPhase::move, world_path[i])});
    }
    // The release comes one step after the last move, so a path of a single point still holds the
    // pointer down for a step.
    events.push_back({frame + step, pointer(PointerPhase::up, world_path.back())});
    return events;
}

}  // namespace engine
