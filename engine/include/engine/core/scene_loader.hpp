#pragma once
// Scenes as data: the build order in content/build.json and the scene files it lists (objects,
// components from the registry's tables, prefabs with overrides, references by path). The
// format is described in docs/scene-format.md.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"

namespace engine {

class Scene;

/// A scene file that cannot be loaded; the text names the file, the JSON path and the reason.
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Reads the settings a content folder shares with all its scenes, each file optional:
/// `layers.json` (the layer names) and `materials.json` (the named materials), and makes
/// `<content_dir>/resources` the resource root. False with the file and the reason in `error`
/// when one of them cannot be read or is malformed.
bool load_content_settings(const std::string& content_dir, std::string& error);

/// The scenes listed in `<content_dir>/build.json`, in order. On failure returns nothing and
/// sets `error` ("content/build.json: /scenes/3/file: expected a text").
std::vector<SceneEntry> read_build_order(const std::string& content_dir, std::string& error);

/// Makes `manager` load scene files: the reader (any thread) reads the scene and its prefabs
/// into plain data, the builder (main thread) makes the objects. A relative scene file is
/// looked up under `content_dir` first, then from the working folder.
void install_scene_loader(SceneManager& manager, std::string content_dir);

/// Loads a scene file at once (tools, tests). Prefab paths are relative to `content_dir`;
/// when it is empty, to the nearest folder above the file that holds a build.json, or else
/// the file's own folder. Returns null and sets `error` when the file cannot be loaded.
std::unique_ptr<Scene> load_scene_file(const std::string& path, const std::string& name,
                                       int build_index, std::string& error,
                                       const std::string& content_dir = "");

/// The same from JSON already in memory; `file_name` is used in messages.
std::unique_ptr<Scene> load_scene_json(const nlohmann::json& json, const std::string& file_name,
                                       const std::string& content_dir, const std::string& name,
                                       int build_index, std::string& error);

}  // namespace engine
