#pragma once
// The building half of scene loading (main thread): objects and components from parsed scene
// data, fields loaded through the registry's tables, then every reference resolved. No hook
// runs here; the runtime awakens the scene once it becomes active.
#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "scene/scene_data.hpp"

namespace engine::scene {

/// Throws SceneError naming the file, the JSON path and the reason; nothing of the scene
/// survives a failure.
std::unique_ptr<Scene> build_scene(const SceneData& data, const std::string& name, int build_index);

}  // namespace engine::scene
