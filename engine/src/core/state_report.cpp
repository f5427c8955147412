/*
 * Writes the state of the running scenes as JSON and the registered component types as Markdown
 * tables. Both JSON reports start from all_objects, which walks the persistent scene and then the
 * active one, while the tables need only the registry. ordered_json keeps insertion order, so
 * objects appear in the order of the walk. Component and static fields are read through
 * guarded_value, which keeps one failing getter from ending the report.
 */
#include "engine/core/state_report.hpp"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace engine {

namespace {

// A parent comes before its children, and hidden objects are included because activity is not
// tested.
void collect(const GameObject& o, std::vector<const GameObject*>& out) {
    out.push_back(&o);
    for (auto& ch : o.children()) collect(*ch, out);
}

// The pointers do not own the objects, so the tree must not change while the list is in use.
std::vector<const GameObject*> all_objects(Runtime& rt) {
    std::vector<const GameObject*> out;
    for (Scene* s : rt.running_scenes())
        for (auto& r : s->roots()) collect(*r, out);
    return out;
}

/// A failing getter costs its own value only; the rest of the dump is written.
template <typename Dump>
nlohmann::ordered_json guarded_value(const std::string& type, const std::string& field,
                                     Dump&& dump) {
    try {
        return dump();
    } catch (const std::exception& e) {
        log::error("state dump: {}.{} failed: {}", type, field, e.what());
        // Null keeps the field's key in the report. Only exceptions derived from std::exception
        // are handled here; others reach the caller.
        return nullptr;
    }
}

}  // namespace

// The layout is type, then object path, then field. Class-level values sit beside the paths under
// the key "static".
nlohmann::ordered_json report_components(Runtime& rt) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const GameObject* o : all_objects(rt))
        for (auto& c : o->components()) {
            const ComponentType* type = registered_type(*c);
            // Components of unregistered types and those waiting to be destroyed are left out.
            if (!type || c->destroy_pending()) continue;
            nlohmann::ordered_json fields = nlohmann::ordered_json::object();
            for (const FieldInfo& f : type->fields)
                fields[f.name] = guarded_value(type->name, f.name, [&] { return f.dump(*c); });
            // The type's entry is created on first use. Components of one type need distinct dump
            // paths, since an equal path overwrites the earlier entry.
            out[type->name][dump_path(*c)] = std::move(fields);
        }
    // Statics come from the registry, so a type with statics is listed even when no component of
    // it is alive.
    for (const ComponentType* type : Registry::global().all()) {
        if (type->statics.empty()) continue;
        nlohmann::ordered_json statics = nlohmann::ordered_json::object();
        for (const StaticFieldInfo& f : type->statics)
            statics[f.name] = guarded_value(type->name, f.name, f.dump);
        out[type->name]["static"] = std::move(statics);
    }
    return out;
}

nlohmann::ordered_json report_objects(Runtime& rt) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // "active" is the object's own flag, so it can be true under a hidden parent; the position is
    // in world space.
    for (const GameObject* o : all_objects(rt))
        out[dump_path(*o)] = {{"active", o->active_self()},
                              {"position", FieldCodec<Vec3>::dump(o->transform().position())}};
    return out;
}

std::string field_tables_markdown() {
    std::vector<const ComponentType*> types = Registry::global().all();
    // Sorted by name so that the text does not depend on the order of the registry.
    std::sort(types.begin(), types.end(),
              [](const ComponentType* a, const ComponentType* b) { return a->name < b->name; });
    std::string md;
    for (const ComponentType* t : types) {
        md += "### " + t->name + "\n\n";
        if (t->fields.empty() && t->statics.empty()) {
            md += "No fields.\n\n";
            continue;
        }
        if (!t->fields.empty()) {
            md += "| field | kind | role | default |\n|---|---|---|---|\n";
            // A setting gives a row such as "| `speed` | float | setting | `1.5` |"; a state field
            // leaves the default cell blank.
            for (const FieldInfo& f : t->fields)
                md += "| `" + f.name + "` | " + f.kind + " | " +
                      (f.role == FieldRole::Setting ? "setting | `" + f.default_value.dump() + "`"
                                                    : std::string("state | ")) +
                      " |\n";
            md += "\n";
        }
        if (!t->statics.empty()) {
            md += "Class-level (`static`):";
            // The comma goes before every entry but the first, giving "`a` (int), `b` (float)" and
            // then the full stop.
            for (std::size_t i = 0; i < t->statics.size(); ++i)
                md += std::string(i ? "," : "") + " `" + t->statics[i].name + "` (" +
                      t->statics[i].kind + ")";
            md += ".\n\n";
        }
    }
    return md;
}

}  // namespace engine
