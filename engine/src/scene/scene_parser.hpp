#pragma once
// The reading half of scene loading: a scene file and every prefab it uses, recursively, into
// plain data with overrides applied. It touches only files and JSON (never the registry, the
// layer names or a runtime), so background loads run it on a worker thread.
#include <nlohmann/json.hpp>

#include <string>

#include "scene/scene_data.hpp"

namespace engine::scene {

/// Throws SceneError naming the file, the JSON path and the reason.
SceneData parse_scene_file(const std::string& path, const std::string& content_dir);
SceneData parse_scene_json(const nlohmann::json& json, const std::string& file_name,
                           const std::string& content_dir);

}  // namespace engine::scene
