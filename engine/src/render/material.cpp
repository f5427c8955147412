/*
 * Keeps one process-wide table of shared materials by name and fills it from JSON text.
 * Material::named creates an entry on first request, so a renderer may ask for a material before
 * the library that describes it is loaded. Loading first turns each entry into plain
 * MaterialValues, then copies those into the shared objects.
 */
#include "engine/render/material.hpp"

#include "engine/core/registry.hpp"
#include "scene/scene_data.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

using scene::pointer_token;

// A local static is built on the first call, so the table is ready even for a caller that runs
// during static initialisation.
std::map<std::string, MaterialRef>& library() {
    static std::map<std::string, MaterialRef> materials;
    return materials;
}

/// Colours have no references to resolve.
class NoReferences final : public LoadContext {
  public:
    void defer_object(const std::string&, std::function<void(GameObject*)>) override {
        throw FieldError("a material cannot refer to objects");
    }
    void defer_component(const std::string&, const std::string&,
                         std::function<void(Component*)>) override {
        throw FieldError("a material cannot refer to components");
    }
};

// One entry's values before they reach a shared material. The defaults matter on a reload too: all
// fields are copied, so a key left out of the JSON returns to its default instead of keeping the
// earlier value.
struct MaterialValues {
    std::string name;
    Color color{1, 1, 1, 1};
    Color outline_color{1, 1, 1, 1};
    float outline_thickness = 0.08f;
    std::map<std::string, int> ints;
};

Color read_color(const nlohmann::json& j) {
    NoReferences no_references;
    Color c;
    FieldCodec<Color>::load(c, j, no_references);
    return c;
}

int read_int(const nlohmann::json& j) {
    // Accepts 3 and 3.0 but not 3.5 or "3".
    if (!j.is_number_integer() &&
        !(j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>()))
        throw FieldError("expected a whole number, got " + j.dump());
    const double v = j.get<double>();
    // Checked as a double before the cast, since converting an out-of-range value to int is
    // undefined. 3000000000 is refused here.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw FieldError("number out of range: " + j.dump());
    return static_cast<int>(v);
}

/// Reads one material's object; throws FieldError with the JSON path of the fault in `where`.
MaterialValues read_material(const std::string& name, const nlohmann::json& j, std::string& where) {
    // The path is moved on before each check, so when something throws, `where` already points at
    // the value being read.
    const std::string base = "/" + pointer_token(name);
    where = base;
    if (!j.is_object())
        throw FieldError("expected an object with a material's values, got " + j.dump());
    MaterialValues m;
    m.name = name;
    for (auto& [key, value] : j.items()) {
        where = base + "/" + pointer_token(key);
        if (key == "color") {
            m.color = read_color(value);
        } else if (key == "outlineColor") {
            m.outline_color = read_color(value);
        } else if (key == "outlineThickness") {
            if (!value.is_number()) throw FieldError("expected a number, got " + value.dump());
            const float t = value.get<float>();
            // Written as a negation so that NaN, which fails every comparison, is refused as well.
            if (!(t >= 0) || !std::isfinite(t))
                throw FieldError("expected a thickness of 0 or more, got " + value.dump());
            m.outline_thickness = t;
        } else if (key == "ints") {
            if (!value.is_object())
                throw FieldError("expected an object of integer properties, got " + value.dump());
            for (auto& [property, number] : value.items()) {
                where = base + "/ints/" + pointer_token(property);
                m.ints[property] = read_int(number);
            }
        } else {
            throw FieldError("unknown key \"" + key +
                             "\" (a material has color, ints, outlineColor, outlineThickness)");
        }
    }
    return m;
}

}  // namespace

MaterialRef Material::named(const std::string& name) {
    auto& materials = library();
    auto it = materials.find(name);
    // Searching first means a Material is constructed only for a new name.
    if (it == materials.end()) it = materials.emplace(name, std::make_shared<Material>(name)).first;
    return it->second;
}

std::string Material::load_library(const std::string& json_text, const std::string& file_name) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json_text);
    } catch (const nlohmann::json::parse_error& e) {
        return file_name + ": not valid JSON: " + e.what();
    }
    if (!root.is_object()) return file_name + ": expected an object of materials by name";

    // Everything is read before anything changes, so a faulty file leaves the library as it was.
    std::vector<MaterialValues> read;
    // Declared outside the try block so the handler can still read the path of the fault.
    std::string where;
    try {
        for (auto& [name, value] : root.items()) read.push_back(read_material(name, value, where));
    } catch (const std::exception& e) {
        return file_name + ": " + where + ": " + e.what();
    }
    // Existing materials change in place: renderers already holding them see the new values.
    for (auto& values : read) {
        // Materials the JSON does not mention are left untouched.
        MaterialRef m = named(values.name);
        m->color = values.color;
        m->outline_color = values.outline_color;
        m->outline_thickness = values.outline_thickness;
        // Replaces the whole table, so a property missing from the new values reads as 0 again.
        m->ints_ = std::move(values.ints);
    }
    // An empty string means success; the failures above return a message.
    return {};
}

void Material::clear_library() {
    // Drops only the table's own references. Whoever holds a MaterialRef keeps that object, and
    // the next named() call with its name makes a separate one.
    library().clear();
}

int Material::GetInt(const std::string& property) const {
    // Uses find because operator[] would insert the property. A missing property and one set to 0
    // look the same to the caller.
    auto it = ints_.find(property);
    return it == ints_.end() ? 0 : it->second;
}

}  // namespace engine
