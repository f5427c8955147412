#pragma once
// The state of a run as the component tables describe it: what --state-out writes and what the
// tests read. docs/state-dump.md gives the scheme and how each kind of value is written.
#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class Runtime;

/// `report`: component type name → component key (its object's path, "#1"... for a later
/// component of the same type on one object) → field → value, over the scene that survives
/// scene changes and then the active one; a type's class-level fields go under
/// type → "static". Every registered type with class-level fields is listed.
nlohmann::ordered_json report_components(Runtime& rt);

/// `objects`: object path → {"active": its own flag, "position": its world position}.
nlohmann::ordered_json report_objects(Runtime& rt);

/// The field tables of every registered component type as Markdown, by type name: each
/// field's name, kind, role (setting or state) and default, then the class-level fields.
std::string field_tables_markdown();

}  // namespace engine
