/*
 * Refits a sprite to the main camera on each LateUpdate, storing nothing between frames. Without a
 * camera, a sprite or positive sizes, the transform keeps its last values.
 */
#include "gameplay/cover_camera_view.hpp"

#include <algorithm>

#include <engine/core/game_object.hpp>
#include <engine/render/camera.hpp>
#include <engine/render/sprite_renderer.hpp>

namespace game {

void CoverCameraView::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    auto* renderer = game_object().get_component<engine::SpriteRenderer>();
    if (!camera || !renderer || !renderer->sprite()) return;
    const engine::Vec2 size = renderer->sprite()->world_size();
    const float view_height = 2.0f * camera->orthographicSize;
    const float view_width = view_height * camera->aspect();
    if (!(size.x > 0.0f && size.y > 0.0f && view_height > 0.0f && view_width > 0.0f)) return;
    // The larger ratio covers both axes: a 4 by 5 sprite in a 5 by 10 view gives max(1.25, 2) = 2,
    // so it becomes 8 by 10.
    const float scale = std::max(view_width / size.x, view_height / size.y);
    transform().set_local_scale({scale, scale, 1.0f});
    const engine::Vec3 eye = camera->transform().position();
    // Only x and y follow the camera; the sprite keeps its own depth.
    transform().set_position({eye.x, eye.y, transform().position().z});
}

}  // namespace game
