#pragma once
// The search behind Camera::main(), for callers that already hold the running scenes.
#include <span>

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace engine::render {

/// The enabled camera on the first active object tagged "MainCamera" in `scenes`, in order;
/// null entries are skipped.
Camera* find_main_camera(std::span<Scene* const> scenes);

}  // namespace engine::render
