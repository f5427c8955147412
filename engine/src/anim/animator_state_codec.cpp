// Reading and writing an Animator's states. Every refusal names the state, key or transition
// and says what is wrong; the scene loader adds the file and the field's JSON path.
#include <cmath>
#include <set>
#include <string>

#include "engine/anim/animator_state.hpp"

namespace engine {
namespace {

using nlohmann::json;

// Callers check first that j is an object, since only objects have keys to walk. Matching is on
// exact, case-sensitive text, so "Time" is refused where "time" is allowed, and a misspelt
// optional key becomes an error instead of being silently dropped.
void refuse_unknown_keys(const json& j, std::initializer_list<const char*> allowed,
                         const std::string& what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) throw FieldError(what + ": unknown key \"" + it.key() + "\"");
    }
}

// A missing key and a wrong value get separate messages, the second quoting the value as JSON, so
// whatever is returned is non-empty text.
std::string required_text(const json& j, const char* key, const std::string& what) {
    if (!j.contains(key)) throw FieldError(what + ": \"" + key + "\" is missing");
    const json& v = j.at(key);
    if (!v.is_string() || v.get<std::string>().empty())
        throw FieldError(what + ": \"" + key + "\" must be a non-empty text, got " + v.dump());
    return v.get<std::string>();
}

float finite_number(const json& v, const char* key, const std::string& what) {
    if (!v.is_number())
        throw FieldError(what + ": \"" + key + "\" must be a number, got " + v.dump());
    // The finite check comes after the narrowing to float: 1e39 is a valid JSON number, but as a
    // float it is infinite and is refused.
    const float x = v.get<float>();
    if (!std::isfinite(x))
        throw FieldError(what + ": \"" + key + "\" must be a finite number, got " + v.dump());
    return x;
}

/// 2 or 3 numbers; with 2 the key leaves z as the object has it.
Vec3 vector_of(const json& v, const char* key, bool& has_z, const std::string& what) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3))
        throw FieldError(what + ": \"" + key + "\" must be 2 or 3 numbers, got " + v.dump());
    // This flag is the only record of which form was given. The 0 filled in for a missing z is a
    // placeholder, so [1, 2] and [1, 2, 0] give the same Vec3 and differ only here.
    has_z = v.size() == 3;
    return {finite_number(v[0], key, what), finite_number(v[1], key, what),
            has_z ? finite_number(v[2], key, what) : 0.0f};
}

// Only the time is compulsory by name; each property stays unset unless its JSON key is present.
// How the time compares with the neighbouring keys is checked by the state loader, which sees them
// all.
AnimatorKey load_key(const json& j, const std::string& what, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError(what + ": expected an object, got " + j.dump());
    refuse_unknown_keys(j, {"time", "position", "scale", "rotation", "color", "alpha"}, what);
    AnimatorKey k;
    if (!j.contains("time")) throw FieldError(what + ": \"time\" is missing");
    k.time = finite_number(j.at("time"), "time", what);
    if (k.time < 0)
        throw FieldError(what + ": \"time\" must not be negative, got " + j.at("time").dump());
    if (j.contains("position"))
        k.position = vector_of(j.at("position"), "position", k.position_has_z, what);
    if (j.contains("scale")) k.scale = vector_of(j.at("scale"), "scale", k.scale_has_z, what);
    if (j.contains("rotation")) k.rotation = finite_number(j.at("rotation"), "rotation", what);
    if (j.contains("color")) {
        Color c;
        try {
            FieldCodec<Color>::load(c, j.at("color"), ctx);
        } catch (const FieldError& e) {
            // Rethrown with the state and key in front, which the colour codec is not told.
            throw FieldError(what + ": \"color\": " + e.what());
        }
        k.color = c;
    }
    if (j.contains("alpha")) {
        const float a = finite_number(j.at("alpha"), "alpha", what);
        if (a < 0 || a > 1)
            throw FieldError(what + ": \"alpha\" must be within 0..1, got " + j.at("alpha").dump());
        k.alpha = a;
    }
    // These test whether a property was given, not its value: an alpha of 0 or a position of [0,
    // 0] is enough to make the key valid.
    if (!k.position && !k.scale && !k.rotation && !k.color && !k.alpha)
        throw FieldError(what + ": sets nothing (give position, scale, rotation, color or alpha)");
    return k;
}

// Reads either form of condition into the same field: t.parameter holds the parameter's or the
// trigger's name, and t.trigger tells which it is.
AnimatorTransition load_transition(const json& j, const std::string& what) {
    if (!j.is_object()) throw FieldError(what + ": expected an object, got " + j.dump());
    refuse_unknown_keys(j, {"parameter", "is", "trigger", "to"}, what);
    AnimatorTransition t;
    const bool by_bool = j.contains("parameter");
    const bool by_trigger = j.contains("trigger");
    // Equal flags mean that both were given or neither was; both cases are refused.
    if (by_bool == by_trigger)
        throw FieldError(what + ": give either \"parameter\" (with \"is\") or \"trigger\"");
    if (by_bool) {
        t.parameter = required_text(j, "parameter", what);
        if (!j.contains("is") || !j.at("is").is_boolean())
            throw FieldError(what + ": \"is\" must be true or false for parameter \"" +
                             t.parameter + "\"");
        t.is = j.at("is").get<bool>();
    } else {
        t.parameter = required_text(j, "trigger", what);
        t.trigger = true;
        if (j.contains("is")) throw FieldError(what + ": a trigger transition takes no \"is\"");
    }
    // Only the text is checked here. Whether a state of that name exists is known once the whole
    // list has been read, so the list loader checks it.
    t.to = required_text(j, "to", what);
    return t;
}

// Writes as many numbers as were read, so the placeholder z of a 2-number vector does not turn
// into a real one when the output is loaded again.
nlohmann::ordered_json dump_vector(Vec3 v, bool has_z) {
    return has_z ? nlohmann::ordered_json{dump_float(v.x), dump_float(v.y), dump_float(v.z)}
                 : nlohmann::ordered_json{dump_float(v.x), dump_float(v.y)};
}

}  // namespace

// Fills a local state and moves it into v as the last step, so a refusal on the way leaves v as it
// was. The name is read before the rest because the later messages start with it.
void FieldCodec<AnimatorState>::load(AnimatorState& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected a state object, got " + j.dump());
    AnimatorState s;
    const std::string unnamed = "state";
    s.name = required_text(j, "name", unnamed);
    const std::string what = "state \"" + s.name + "\"";
    refuse_unknown_keys(j, {"name", "length", "loop", "keys", "transitions"}, what);

    if (j.contains("loop")) {
        if (!j.at("loop").is_boolean())
            throw FieldError(what + ": \"loop\" must be true or false, got " + j.at("loop").dump());
        s.loop = j.at("loop").get<bool>();
    }
    if (j.contains("keys")) {
        const json& keys = j.at("keys");
        if (!keys.is_array())
            throw FieldError(what + ": \"keys\" must be a list, got " + keys.dump());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string key_what = what + ", key " + std::to_string(i);
            AnimatorKey k = load_key(keys[i], key_what, ctx);
            // Equal times are refused too, and the comparison is between floats: 1.0 and
            // 1.00000001 both round to 1 and count as a repeat. The list is therefore strictly
            // increasing, which the length check below relies on.
            if (!s.keys.empty() && !(k.time > s.keys.back().time))
                throw FieldError(key_what + ": times must increase, but " + std::to_string(k.time) +
                                 " follows " + std::to_string(s.keys.back().time));
            s.keys.push_back(k);
        }
    }
    // Times increase, so the last key is also the latest; a state without keys counts as 0.
    const float last_key = s.keys.empty() ? 0.0f : s.keys.back().time;
    if (j.contains("length")) {
        s.length = finite_number(j.at("length"), "length", what);
        if (s.length < 0)
            throw FieldError(what + ": \"length\" must not be negative, got " +
                             j.at("length").dump());
        // A key exactly at the end is allowed. With the last key at 0.5, a length of 0.5 or 2 is
        // accepted and 0.4 is refused.
        if (last_key > s.length)
            throw FieldError(what + ": a key at " + std::to_string(last_key) +
                             " s lies past the length of " + std::to_string(s.length) + " s");
    } else {
        // Without a given length the state ends at its last key: keys at 0 and 0.5 make it 0.5 s
        // long, and no keys make it 0.
        s.length = last_key;
    }
    if (j.contains("transitions")) {
        const json& ts = j.at("transitions");
        if (!ts.is_array())
            throw FieldError(what + ": \"transitions\" must be a list, got " + ts.dump());
        for (std::size_t i = 0; i < ts.size(); ++i)
            s.transitions.push_back(
                load_transition(ts[i], what + ", transition " + std::to_string(i)));
    }
    v = std::move(s);
}

// Writes the length even if it was derived from the last key on loading, and both lists even when
// empty. The ordered JSON type keeps the fields in the order they are added here.
nlohmann::ordered_json FieldCodec<AnimatorState>::dump(const AnimatorState& v) {
    nlohmann::ordered_json out = {
        {"name", v.name}, {"length", dump_float(v.length)}, {"loop", v.loop}};
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    for (const AnimatorKey& k : v.keys) {
        nlohmann::ordered_json jk = {{"time", dump_float(k.time)}};
        // Properties the key does not set are left out, not written as null, which load_key would
        // refuse.
        if (k.position) jk["position"] = dump_vector(*k.position, k.position_has_z);
        if (k.scale) jk["scale"] = dump_vector(*k.scale, k.scale_has_z);
        if (k.rotation) jk["rotation"] = dump_float(*k.rotation);
        if (k.color) jk["color"] = FieldCodec<Color>::dump(*k.color);
        if (k.alpha) jk["alpha"] = dump_float(*k.alpha);
        keys.push_back(std::move(jk));
    }
    out["keys"] = std::move(keys);
    nlohmann::ordered_json transitions = nlohmann::ordered_json::array();
    for (const AnimatorTransition& t : v.transitions) {
        // The two forms mirror load_transition, which refuses an "is" beside a trigger.
        if (t.trigger)
            transitions.push_back({{"trigger", t.parameter}, {"to", t.to}});
        else
            transitions.push_back({{"parameter", t.parameter}, {"is", t.is}, {"to", t.to}});
    }
    out["transitions"] = std::move(transitions);
    return out;
}

// Works in two passes: the first loads each state and collects the names, the second checks where
// the transitions lead. v is replaced only after both succeed; an empty list is valid.
void FieldCodec<std::vector<AnimatorState>>::load(std::vector<AnimatorState>& v,
                                                  const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list of states, got " + j.dump());
    std::vector<AnimatorState> states(j.size());
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < j.size(); ++i) {
        try {
            FieldCodec<AnimatorState>::load(states[i], j[i], ctx);
        } catch (const FieldError& e) {
            // Adds the position in the list, giving for example: element 2: state "Run", key 1:
            // "time" is missing.
            throw FieldError("element " + std::to_string(i) + ": " + e.what());
        }
        // insert reports false in second when the name is already in the set. Transitions find
        // their target by name, so names must be unique.
        if (!names.insert(states[i].name).second)
            throw FieldError("element " + std::to_string(i) + ": a second state named \"" +
                             states[i].name + "\"");
    }
    // Runs after all names are known, so a transition may lead to a state further down the list or
    // back to its own.
    for (std::size_t i = 0; i < states.size(); ++i)
        for (std::size_t t = 0; t < states[i].transitions.size(); ++t)
            if (!names.contains(states[i].transitions[t].to))
                throw FieldError("element " + std::to_string(i) + ": state \"" + states[i].name +
                                 "\", transition " + std::to_string(t) + ": no state named \"" +
                                 states[i].transitions[t].to + "\" to go to");
    v = std::move(states);
}

nlohmann::ordered_json FieldCodec<std::vector<AnimatorState>>::dump(
    const std::vector<AnimatorState>& v) {
    // Starts as an array so that no states give [] and not null, which load refuses.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const AnimatorState& s : v) out.push_back(FieldCodec<AnimatorState>::dump(s));
    return out;
}

}  // namespace engine
