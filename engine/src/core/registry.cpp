#include "engine/core/registry.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

Registry& Registry::global() {
    static Registry r;
    return r;
}

void Registry::set_type(Component& c, const ComponentType* t) {
    c.type_ = t;
}

const ComponentType& Registry::insert(std::unique_ptr<ComponentType> t) {
    types_.push_back(std::move(t));
    return *types_.back();
}

const ComponentType* Registry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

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

std::string reference_path(const GameObject* o) {
    return o ? o->path() : std::string();
}

std::string reference_path(const Component* c) {
    if (!c) return {};
    return c->game_object().path() + ":" + std::string(c->type_name());
}

nlohmann::json dump_fields(const Component& c) {
    nlohmann::json out = nlohmann::json::object();
    if (const ComponentType* t = c.type())
        for (auto& f : t->fields) out[f.name] = f.dump(c);
    return out;
}

namespace {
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
    if (j.is_number_integer()) {
        const long long bits = j.get<long long>();
        if (bits < 0 || bits > 0xFFFFFFFFll)
            throw FieldError("layer mask out of range: " + j.dump());
        v.bits = static_cast<std::uint32_t>(bits);
        return;
    }
    if (!j.is_array()) throw FieldError("expected a list of layer names, got " + j.dump());
    v.bits = 0;
    for (auto& n : j) {
        if (!n.is_string()) throw FieldError("expected a layer name, got " + n.dump());
        auto idx = Layers::global().index_of(n.get<std::string>());
        if (!idx) throw FieldError("unknown layer " + n.dump());
        v.bits |= 1u << *idx;
    }
}

nlohmann::json FieldCodec<LayerMask>::dump(LayerMask v) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& n : Layers::global().names_in(v)) a.push_back(n);
    return a;
}

}  // namespace engine
