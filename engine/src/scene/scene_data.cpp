/*
 * Helpers over parsed scene data: they word an error with its file and JSON pointer, escape keys
 * for such pointers, and walk a view name by name to an object's id.
 */
#include "scene/scene_data.hpp"

#include "scene/json_limits.hpp"

namespace engine::scene {

std::string SceneData::message(const Origin& at, const std::string& reason) const {
    // A scope outside the list is tolerated and worded as "scene".
    const Scope* scope =
        at.scope >= 0 && at.scope < static_cast<int>(scopes.size()) ? &scopes[at.scope] : nullptr;
    std::string out = scope ? scope->file : std::string("scene");
    if (!at.pointer.empty()) out += ": " + at.pointer;
    // Reasons quote values; a field's codec may quote one whole.
    out += ": " + brief_text(reason, 400);
    if (scope && !scope->used_at.empty()) out += " (prefab used at " + scope->used_at + ")";
    return out;
}

std::string pointer_token(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

int find_in_view(const std::vector<ViewNode>& view, std::string_view path) {
    const std::vector<ViewNode>* level = &view;
    const ViewNode* at = nullptr;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "Hand//Holder" equals "Hand/Holder".
        if (name.empty()) continue;
        at = nullptr;
        // Among siblings of one name the first wins, and the others' children are not searched.
        for (auto& node : *level)
            if (node.name == name) {
                at = &node;
                break;
            }
        if (!at) return -1;
        level = &at->children;
    }
    // An empty path has walked nowhere and gives -1.
    return at ? at->id : -1;
}

}  // namespace engine::scene
