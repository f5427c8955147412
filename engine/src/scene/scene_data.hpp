#pragma once
// A scene file read into plain data, with every prefab expanded and every override applied:
// what the reader hands from its worker thread to the builder on the main thread.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace engine::scene {

/// Where a value was written: the file instance (its scope) and a JSON pointer inside it.
struct Origin {
    int scope = 0;
    std::string pointer;
};

struct FieldValue {
    std::string name;
    nlohmann::json value;
    Origin origin;
};

struct ComponentSpec {
    std::string type;
    Origin origin;  // of the entry; its "type" is at origin.pointer + "/type"
    std::vector<FieldValue> fields;
};

struct ObjectSpec {
    int id = 0;
    std::string name = "GameObject";
    std::string tag = "Untagged";
    nlohmann::json layer;  // null: layer 0; a name is looked up when the scene is built
    Origin layer_origin;
    bool active = true;
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    Origin origin;            // of the object's entry
    Origin transform_origin;  // of the transform written last (or the entry, without one)
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
};

/// The names of objects as one file sees them, for resolving the paths written in it.
struct ViewNode {
    std::string name;
    int id = 0;
    std::vector<ViewNode> children;
};

/// One file instance: the scene file, or one use of a prefab. References written in it look
/// in its own view first, then in the views of the files that use it.
struct Scope {
    std::string file;
    int parent = -1;
    std::string used_at;  // "content/scenes/level01.json: /objects/2" for a prefab use
    std::vector<ViewNode> roots;
};

struct SceneData {
    std::vector<ObjectSpec> roots;
    std::vector<Scope> scopes;  // scopes[0] is the scene file

    /// "file: /json/pointer: reason (prefab used at ...)".
    std::string message(const Origin& at, const std::string& reason) const;
};

/// A key as one token of a JSON pointer: '~' becomes "~0" and '/' becomes "~1".
std::string pointer_token(std::string_view key);

/// The object of `view` at `path` ("Hand/Holder"); -1 when there is none.
int find_in_view(const std::vector<ViewNode>& view, std::string_view path);

}  // namespace engine::scene
