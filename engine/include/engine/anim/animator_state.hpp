#pragma once
// The scene data of an Animator: its states, each a short clip of keyframes that pose the
// animator's own object, and the transitions that leave a state when a parameter says so.
//
//   "states": [
//     {"name": "closed", "keys": [{"time": 0, "position": [0, -8], "alpha": 0}],
//      "transitions": [{"parameter": "run", "is": true, "to": "down"}]},
//     {"name": "down", "length": 0.4, "keys": [{"time": 0, "position": [0, -8], "alpha": 0},
//                                              {"time": 0.4, "position": [0, 0], "alpha": 1}]},
//     {"name": "spin", "length": 1, "loop": true,
//      "keys": [{"time": 0, "rotation": 0}, {"time": 1, "rotation": 360}]}
//   ]
//
// A key sets any of: "position" and "scale" (local, 2 or 3 numbers), "rotation" (local, degrees
// about z), "color" and "alpha" (of a SpriteRenderer and an Image on the object). Each property
// is eased linearly between the keys that set it and held before the first and after the last.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

struct AnimatorKey {
    float time = 0;
    std::optional<Vec3> position;
    std::optional<Vec3> scale;
    // A key given 2 numbers leaves z as the object has it.
    bool position_has_z = true;
    bool scale_has_z = true;
    std::optional<float> rotation;  // degrees about z
    std::optional<Color> color;
    std::optional<float> alpha;
};

/// Leaves the state it belongs to when the bool `parameter` equals `is`, or, for a trigger
/// transition, when the trigger `parameter` is set (the transition consumes it).
struct AnimatorTransition {
    std::string parameter;
    bool trigger = false;
    bool is = true;
    std::string to;
};

struct AnimatorState {
    std::string name;
    /// Seconds; a state without "length" lasts until its last key.
    float length = 0;
    bool loop = false;
    /// In increasing time, all within 0..length.
    std::vector<AnimatorKey> keys;
    std::vector<AnimatorTransition> transitions;
};

template <>
struct FieldCodec<AnimatorState> {
    static constexpr const char* kind = "animator_state";
    static void load(AnimatorState& v, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::ordered_json dump(const AnimatorState& v);
};

/// The list as a whole: besides each state's own checks, names must be unique and every
/// transition must lead to a state of the list.
template <>
struct FieldCodec<std::vector<AnimatorState>> {
    static constexpr const char* kind = "list";
    static void load(std::vector<AnimatorState>& v, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::ordered_json dump(const std::vector<AnimatorState>& v);
};

}  // namespace engine
