/*
 * Finds component types by name or C++ type, and gives objects and components text paths that tell
 * equal names apart. The paths are built from the tree's current order, so moving or removing a
 * sibling can change them. The codecs at the end read colours and layer masks from JSON and throw
 * FieldError on input of the wrong form; layer names go through the global Layers table, which
 * must hold them by then.
 */
#include "engine/core/registry.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/compat/to_chars.hpp"

#include "engine/core/scene.hpp"

namespace engine {

Registry& Registry::global() {
    static Registry r;
    return r;
}

void Registry::set_type(Component& c, const ComponentType* t) {
    c.type_ = t;
}

// Types are held by pointer, so the returned reference survives growth of the list. Duplicates are
// not refused; find() returns the earliest.
const ComponentType& Registry::insert(std::unique_ptr<ComponentType> t) {
    types_.push_back(std::move(t));
    return *types_.back();
}

const ComponentType* Registry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

// Matches the exact type only: a class derived from a registered one is not found.
const ComponentType* Registry::find(std::type_index type) const {
    for (auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

std::vector<const ComponentType*> Registry::all() const {
    std::vector<const ComponentType*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

// Goes through the shortest text so the JSON stays short: 0.1f widened directly would print as
// 0.10000000149011612, but "0.1" read back as a double prints as 0.1. JSON has no infinity or NaN,
// so those become null.
nlohmann::ordered_json dump_float(float v) {
    if (!std::isfinite(v)) return nullptr;
    char text[32];
    const auto r = engine::to_chars(text, text + sizeof text, v);
    return std::strtod(std::string(text, r.ptr).c_str(), nullptr);
}

namespace {
/// The object's name, marked "[n]" when n earlier siblings carry the same name.
std::string dump_name(const GameObject& o) {
    std::size_t same = 0;
    auto count = [&](const auto& siblings) {
        for (auto& s : siblings) {
            if (s.get() == &o) break;
            if (s->name() == o.name()) ++same;
        }
    };
    // Three siblings named "Coin" become "Coin", "Coin[1]" and "Coin[2]". Without a parent or
    // scene there is nothing to count and the bare name is used.
    if (o.parent())
        count(o.parent()->children());
    else if (o.scene())
        count(o.scene()->roots());
    return same == 0 ? o.name() : o.name() + "[" + std::to_string(same) + "]";
}
}  // namespace

std::string dump_path(const GameObject& o) {
    std::string path = dump_name(o);
    const GameObject* top = &o;
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        path = dump_name(*p) + "/" + path;
        top = p;
    }
    // Asked of the topmost object, once the walk has found it; the prefix keeps equal paths in the
    // persistent scene and another scene apart.
    if (top->scene() && top->scene()->persistent()) path = "[persistent]/" + path;
    return path;
}

// The fallback covers components whose type_ was never set; the result is null for an unregistered
// type.
const ComponentType* registered_type(const Component& c) {
    return c.type() ? c.type() : Registry::global().find(std::type_index(typeid(c)));
}

// Counts earlier components of the same type: the second one on "Player" is "Player#1", while the
// first of each type has the plain object path. Unregistered types all compare as null and so
// share one count.
std::string dump_path(const Component& c) {
    std::string path = dump_path(c.game_object());
    const ComponentType* type = registered_type(c);
    std::size_t same = 0;
    for (auto& other : c.game_object().components()) {
        if (other.get() == &c) break;
        if (registered_type(*other) == type) ++same;
    }
    return same == 0 ? path : path + "#" + std::to_string(same);
}

namespace {
// Two hex digits scale to 0..1: "ff" gives 1 and "80" gives 128/255, about 0.502.
float hex_byte(const std::string& s, std::size_t at) {
    unsigned v = 0;
    if (std::sscanf(s.c_str() + at, "%2x", &v) != 1)
        throw FieldError("bad colour text \"" + s + "\"");
    return static_cast<float>(v) / 255.0f;
}
}  // namespace

void FieldCodec<Color>::load(Color& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The digits are checked here because sscanf's %2x would also accept a sign or leading
        // space. "#ff8000" passes and gets alpha 1.
        const bool ok = s.size() == 7 || s.size() == 9;
        if (!ok || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + j.dump());
        v = {hex_byte(s, 1), hex_byte(s, 3), hex_byte(s, 5), s.size() == 9 ? hex_byte(s, 7) : 1.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw FieldError("expected a colour [r, g, b] or [r, g, b, a], got " + j.dump());
    v = {codec_detail::number(j[0]), codec_detail::number(j[1]), codec_detail::number(j[2]),
         j.size() == 4 ? codec_detail::number(j[3]) : 1.0f};
}

void FieldCodec<LayerMask>::load(LayerMask& v, const nlohmann::json& j, LoadContext&) {
    // A whole number is the raw mask: 5 sets layers 0 and 2.
    if (j.is_number_integer()) {
        const long long bits = j.get<long long>();
        if (bits < 0 || bits > 0xFFFFFFFFll)
            throw FieldError("layer mask out of range: " + j.dump());
        v.bits = static_cast<std::uint32_t>(bits);
        return;
    }
    if (!j.is_array()) throw FieldError("expected a list of layer names, got " + j.dump());
    // Bits are OR-ed in, so order and repeats do not matter, and an empty list gives an empty
    // mask.
    v.bits = 0;
    for (auto& n : j) {
        if (!n.is_string()) throw FieldError("expected a layer name, got " + n.dump());
        auto idx = Layers::global().index_of(n.get<std::string>());
        if (!idx) throw FieldError("unknown layer " + n.dump());
        v.bits |= 1u << *idx;
    }
}

nlohmann::ordered_json FieldCodec<LayerMask>::dump(LayerMask v) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (auto& n : Layers::global().names_in(v)) a.push_back(n);
    return a;
}

}  // namespace engine
