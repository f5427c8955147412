/*
 * Expands a scene's JSON into one tree of object specs, with prefabs put in place of their uses
 * and overrides applied. Expansion is recursive: a prefab use loads its file and expands it like
 * the scene, under a new scope. The view of a prefab's names is recorded once its own content is
 * complete; then come the using file's overrides and last its rename. Scopes, the id counter, the
 * stack of open files and the file cache are shared by the whole run, so an expander serves one
 * scene. Component types, field names and layer names are checked later, when the scene is built.
 */
#include "scene/scene_parser.hpp"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include "engine/core/scene_loader.hpp"
#include "scene/json_file.hpp"
#include "scene/json_limits.hpp"

namespace engine::scene {
namespace {

namespace fs = std::filesystem;

// A value quoted in a message: its start only, never a whole file.
std::string brief(const nlohmann::json& value) {
    return brief_text(value.dump());
}

// Folds "." and ".." by text alone, without asking the file system, so "content/a/../b.json"
// becomes "content/b.json". The cycle check and the cache compare files by this form.
std::string normal_path(const std::string& path) {
    return fs::path(path).lexically_normal().generic_string();
}

// Depth first, an object before its children. The result points into the list, so it is lost if
// the vector holding the object grows.
ObjectSpec* find_by_id(std::vector<ObjectSpec>& list, int id) {
    for (auto& o : list) {
        if (o.id == id) return &o;
        if (auto* hit = find_by_id(o.children, id)) return hit;
    }
    return nullptr;
}

// A copy of names and ids: an object renamed later keeps its old name in the view, so references
// written inside a prefab still resolve after the use renames it.
ViewNode view_of(const ObjectSpec& o) {
    ViewNode v{o.name, o.id, {}};
    for (auto& c : o.children) v.children.push_back(view_of(c));
    return v;
}

class Expander {
  public:
    explicit Expander(std::string content_dir) : content_dir_(std::move(content_dir)) {}

    SceneData run(const nlohmann::json& root, const std::string& file_name) {
        // The scene file must be scope 0 with no parent, which is where the search for a reference
        // ends.
        data_.scopes.push_back({file_name, -1, {}, {}});
        // On the stack as well, so that a prefab which leads back to the scene file under the same
        // path is caught as a cycle.
        stack_.push_back(normal_path(file_name));
        data_.roots = expand_file(root, 0);
        return std::move(data_);
    }

  private:
    [[noreturn]] void fail(int scope, const std::string& pointer, const std::string& reason) const {
        throw SceneError(data_.message({scope, pointer}, reason));
    }

    std::vector<ObjectSpec> expand_file(const nlohmann::json& root, int scope) {
        if (!root.is_object()) fail(scope, "", "expected an object with \"objects\"");
        for (auto& [key, value] : root.items())
            if (key != "objects")
                fail(scope, "/" + pointer_token(key), "unknown key \"" + key + "\"");
        std::vector<ObjectSpec> roots;
        // A file without "objects" is accepted and gives an empty list.
        if (auto objects = root.find("objects"); objects != root.end())
            parse_entries(*objects, "/objects", scope, roots);
        // The file sees its objects as they stand after its own overrides.
        for (auto& r : roots) data_.scopes[scope].roots.push_back(view_of(r));
        return roots;
    }

    /// A list of objects and prefab uses, appended to `out` in order.
    void parse_entries(const nlohmann::json& list, const std::string& pointer, int scope,
                       std::vector<ObjectSpec>& out) {
        if (!list.is_array())
            fail(scope, pointer, "expected a list of objects, got " + brief(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = pointer + "/" + std::to_string(i);
            const nlohmann::json& entry = list[i];
            if (!entry.is_object()) fail(scope, at, "expected an object, got " + brief(entry));
            if (entry.contains("prefab"))
                expand_prefab(entry, at, scope, out);
            else
                out.push_back(parse_object(entry, at, scope));
        }
    }

    ObjectSpec parse_object(const nlohmann::json& entry, const std::string& pointer, int scope) {
        ObjectSpec o;
        // One counter serves all files, so two uses of the same prefab get different ids, and the
        // builder can key its map by them.
        o.id = next_id_++;
        o.origin = {scope, pointer};
        o.transform_origin = o.origin;
        for (auto& [key, value] : entry.items()) {
            const std::string at = pointer + "/" + pointer_token(key);
            if (apply_object_key(o, key, value, at, scope)) continue;
            if (key == "components") {
                parse_components(o, value, at, scope);
            } else if (key == "children") {
                parse_entries(value, at, scope, o.children);
            } else {
                fail(scope, at, "unknown key \"" + key + "\"");
            }
        }
        return o;
    }

    /// The keys an object entry and an override share. False when `key` is not one of them.
    bool apply_object_key(ObjectSpec& o, const std::string& key, const nlohmann::json& value,
                          const std::string& at, int scope) {
        if (key == "name") {
            o.name = object_name(value, at, scope);
        } else if (key == "tag") {
            if (!value.is_string()) fail(scope, at, "expected a text, got " + brief(value));
            o.tag = value.get<std::string>();
        } else if (key == "active") {
            if (!value.is_boolean()) fail(scope, at, "expected true or false, got " + brief(value));
            o.active = value.get<bool>();
        } else if (key == "layer") {
            if (value.is_number_integer()) {
                // Read as a wide integer because, as a 32-bit int, 4294967299 could turn into 3
                // and pass, while here it is refused. The builder's read as an int then fits.
                const auto layer = value.get<long long>();
                if (layer < 0 || layer > 31)
                    fail(scope, at, "a layer number is from 0 to 31, got " + brief(value));
            } else if (!value.is_string()) {
                fail(scope, at,
                     "expected a layer name or a number from 0 to 31, got " + brief(value));
            }
            o.layer = value;
            o.layer_origin = {scope, at};
        } else if (key == "transform") {
            parse_transform(o, value, at, scope);
        } else {
            return false;
        }
        return true;
    }

    std::string object_name(const nlohmann::json& value, const std::string& at, int scope) const {
        if (!value.is_string()) fail(scope, at, "expected a text, got " + brief(value));
        std::string name = value.get<std::string>();
        if (name.empty()) fail(scope, at, "an object name cannot be empty");
        if (name.find('/') != std::string::npos)
            fail(scope, at, "an object name cannot hold '/' (it separates the names of a path)");
        return name;
    }

    void parse_transform(ObjectSpec& o, const nlohmann::json& t, const std::string& pointer,
                         int scope) {
        if (!t.is_object()) fail(scope, pointer, "expected an object, got " + brief(t));
        o.transform_origin = {scope, pointer};
        for (auto& [key, value] : t.items()) {
            const std::string at = pointer + "/" + pointer_token(key);
            if (key == "position") {
                // The present value is passed as the one to keep: [3, 4] written over (1, 2, 5)
                // gives (3, 4, 5).
                o.position = vector(value, o.position, at, scope);
            } else if (key == "scale") {
                o.scale = vector(value, o.scale, at, scope);
            } else if (key == "rotation") {
                if (value.is_number()) {
                    o.rotation = Quat::from_z_degrees(single(value, at, scope));
                } else if (value.is_array() && value.size() == 3) {
                    o.rotation = Quat::from_euler(vector(value, {}, at, scope));
                } else {
                    fail(scope, at,
                         "expected degrees about z or [x, y, z] degrees, got " + brief(value));
                }
            } else {
                fail(scope, at, "unknown key \"" + key + "\"");
            }
        }
    }

    /// Two numbers set x and y and keep z.
    Vec3 vector(const nlohmann::json& value, Vec3 keep, const std::string& at, int scope) const {
        if (!value.is_array() || value.size() < 2 || value.size() > 3)
            fail(scope, at, "expected 2 or 3 numbers, got " + brief(value));
        for (auto& n : value)
            if (!n.is_number()) fail(scope, at, "expected 2 or 3 numbers, got " + brief(value));
        return {single(value[0], at + "/0", scope), single(value[1], at + "/1", scope),
                value.size() == 3 ? single(value[2], at + "/2", scope) : keep.z};
    }

    /// A number as a float, refused when a float cannot hold it.
    float single(const nlohmann::json& number, const std::string& at, int scope) const {
        const double value = number.get<double>();
        // Written as a negated test so that a NaN, for which the comparison is false, is refused
        // too. 1e39 is a valid double but above the float limit of about 3.4e38.
        if (!(std::abs(value) <= std::numeric_limits<float>::max()))
            fail(scope, at, "the number " + brief(number) + " is beyond the range of a float");
        return static_cast<float>(value);
    }

    void parse_components(ObjectSpec& o, const nlohmann::json& list, const std::string& pointer,
                          int scope) {
        if (!list.is_array())
            fail(scope, pointer, "expected a list of components, got " + brief(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = pointer + "/" + std::to_string(i);
            const nlohmann::json& entry = list[i];
            if (!entry.is_object())
                fail(scope, at, "expected a component object, got " + brief(entry));
            const auto type = entry.find("type");
            if (type == entry.end()) fail(scope, at, "a component needs a \"type\"");
            if (!type->is_string())
                fail(scope, at + "/type", "expected a type name, got " + brief(*type));
            ComponentSpec c{type->get<std::string>(), {scope, at}, {}};
            // Values stay raw JSON, each with its own pointer; the builder looks the names up in
            // the component type's fields.
            for (auto& [key, value] : entry.items())
                if (key != "type")
                    c.fields.push_back({key, value, {scope, at + "/" + pointer_token(key)}});
            o.components.push_back(std::move(c));
        }
    }

    void expand_prefab(const nlohmann::json& entry, const std::string& pointer, int scope,
                       std::vector<ObjectSpec>& out) {
        const nlohmann::json* rename = nullptr;
        const nlohmann::json* overrides = nullptr;
        // The keys are checked before the prefab file is read. rename and overrides point into the
        // entry, which outlives this call.
        for (auto& [key, value] : entry.items()) {
            const std::string at = pointer + "/" + pointer_token(key);
            if (key == "prefab") {
                if (!value.is_string() || value.get<std::string>().empty())
                    fail(scope, at,
                         "expected a prefab file under the content folder, got " + brief(value));
            } else if (key == "name") {
                rename = &value;
            } else if (key == "overrides") {
                if (!value.is_object())
                    fail(scope, at, "expected an object of object paths, got " + brief(value));
                overrides = &value;
            } else {
                fail(scope, at,
                     "unknown key \"" + key + "\" (a prefab use takes prefab, name and overrides)");
            }
        }
        const std::string file =
            normal_path((fs::path(content_dir_) / entry["prefab"].get<std::string>()).string());
        // Compares with the files now open, not those already finished, so using one prefab twice
        // side by side is allowed. With level, a and b open, b using a reports "a -> b -> a",
        // leaving level out.
        for (std::size_t i = 0; i < stack_.size(); ++i) {
            if (stack_[i] != file) continue;
            std::string cycle;
            for (std::size_t k = i; k < stack_.size(); ++k) cycle += stack_[k] + " -> ";
            fail(scope, pointer + "/prefab", "prefab cycle: " + cycle + file);
        }

        // Nested uses grow the list of scopes, so a scope is held by index and not by reference.
        const int inner = static_cast<int>(data_.scopes.size());
        // Added before the file is loaded, so a failure to read it can name the prefab and the
        // place of its use.
        data_.scopes.push_back({file, scope, data_.scopes[scope].file + ": " + pointer, {}});

        // The reference stays valid while nested prefabs add to the cache, since a std::map does
        // not move its elements.
        const nlohmann::json& root = load(file, inner);
        stack_.push_back(file);
        std::vector<ObjectSpec> roots = expand_file(root, inner);
        stack_.pop_back();

        // Paths are looked up in the prefab's view, which stays as it was, so an override that
        // renames an object does not disturb the paths of the others. The changes are recorded
        // under the using file's scope, where the search for their references starts.
        if (overrides)
            for (auto& [path, body] : overrides->items())
                apply_override(roots, inner, path, body,
                               pointer + "/overrides/" + pointer_token(path), scope);
        // Comes after the overrides, so this name wins over a "name" written in one of them.
        if (rename) {
            const std::string at = pointer + "/name";
            if (roots.size() != 1)
                fail(scope, at,
                     "only a prefab with a single top-level object can be renamed (this one has " +
                         std::to_string(roots.size()) + ")");
            roots[0].name = object_name(*rename, at, scope);
        }
        for (auto& r : roots) out.push_back(std::move(r));
    }

    void apply_override(std::vector<ObjectSpec>& roots, int prefab_scope, const std::string& path,
                        const nlohmann::json& body, const std::string& pointer, int scope) {
        // The path gives an id from the view, and the id finds the object in the expanded tree,
        // whose names may have changed by now. Objects of nested prefabs are part of both.
        const int id = find_in_view(data_.scopes[prefab_scope].roots, path);
        ObjectSpec* target = id < 0 ? nullptr : find_by_id(roots, id);
        if (!target)
            fail(scope, pointer,
                 "no object \"" + path + "\" in " + data_.scopes[prefab_scope].file);
        if (!body.is_object())
            fail(scope, pointer, "expected an object of changes, got " + brief(body));
        for (auto& [key, value] : body.items()) {
            const std::string at = pointer + "/" + pointer_token(key);
            if (apply_object_key(*target, key, value, at, scope)) continue;
            // Added after the children the object already has. They are not in the prefab's view,
            // so references written in the prefab do not find them through it.
            if (key == "children+") {
                // Parsing may expand prefabs, which never touches `roots`: `target` stays valid.
                parse_entries(value, at, scope, target->children);
                continue;
            }
            // Any other key is taken for a component type, so a misspelt "actve" is reported from
            // there as a missing component.
            override_component(*target, path, key, value, at, scope);
        }
    }

    /// "Type" is the first component of that type on the object, "Type#2" the second.
    void override_component(ObjectSpec& o, const std::string& path, const std::string& key,
                            const nlohmann::json& fields, const std::string& at, int scope) {
        std::string type = key;
        long ordinal = 1;
        // "BoxCollider#2" splits into type "BoxCollider" and ordinal 2; without '#' the ordinal
        // stays 1.
        if (const auto hash = key.rfind('#'); hash != std::string::npos) {
            type = key.substr(0, hash);
            const std::string digits = key.substr(hash + 1);
            // The length is tested before the conversion, which keeps std::stol within range: four
            // digits reach 9999 at most. "#0" fails the last test.
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
                digits.size() > 4 || std::stol(digits) < 1)
                fail(scope, at,
                     "expected \"Type\" or \"Type#N\" with N from 1, got \"" + key + "\"");
            ordinal = std::stol(digits);
        }
        ComponentSpec* component = nullptr;
        long seen = 0;
        // seen rises only for a matching type, because && stops first otherwise. If the loop runs
        // out, it holds the number of such components, which the message below uses.
        for (auto& c : o.components)
            if (c.type == type && ++seen == ordinal) {
                component = &c;
                break;
            }
        if (!component)
            fail(scope, at,
                 "unknown key \"" + key + "\": \"" + path + "\" has " +
                     (seen == 0 ? "no " + type + " component"
                                : std::to_string(seen) + " " + type + " component(s)"));
        if (!fields.is_object())
            fail(scope, at, "expected an object of fields, got " + brief(fields));
        for (auto& [name, value] : fields.items()) {
            const std::string field_at = at + "/" + pointer_token(name);
            if (name == "type")
                fail(scope, field_at, "an override cannot change a component's type");
            // Carries the origin of the override, so a bad value is reported in the using file and
            // its references are looked up from there.
            FieldValue v{name, value, {scope, field_at}};
            bool replaced = false;
            // The whole value is replaced, not merged: an array or object given here drops the old
            // one. A field that was not set before is added.
            for (auto& f : component->fields)
                if (f.name == name) {
                    f = v;
                    replaced = true;
                }
            if (!replaced) component->fields.push_back(std::move(v));
        }
    }

    // Reads and parses a file once per run and hands out the cached value afterwards. A failed
    // read throws and leaves nothing in the cache.
    const nlohmann::json& load(const std::string& file, int scope) {
        if (auto it = cache_.find(file); it != cache_.end()) return it->second;
        nlohmann::json j;
        std::string reason;
        if (!read_json_file(file, j, reason)) fail(scope, "", reason);
        return cache_.emplace(file, std::move(j)).first->second;
    }

    std::string content_dir_;
    SceneData data_;
    std::vector<std::string> stack_;  // the files being expanded, outermost first
    std::map<std::string, nlohmann::json> cache_;
    int next_id_ = 0;
};

}  // namespace

SceneData parse_scene_file(const std::string& path, const std::string& content_dir) {
    nlohmann::json j;
    std::string reason;
    // No scope exists yet to word the message, so the path is put in front by hand.
    if (!read_json_file(path, j, reason)) throw SceneError(path + ": " + reason);
    return parse_scene_json(j, path, content_dir);
}

SceneData parse_scene_json(const nlohmann::json& json, const std::string& file_name,
                           const std::string& content_dir) {
    return Expander(content_dir).run(json, file_name);
}

}  // namespace engine::scene
