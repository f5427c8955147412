/*
 * Keeps a line's points and style for the render pass to read when it draws. The indexed and
 * counted edits check their argument first; a bad one is logged with the object's path and the
 * points stay as they were. The material is looked up by name when first asked for.
 */
#include "engine/render/line_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "render/components/default_material.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
    t.setting("width", &LineRenderer::width);
    t.setting("color", &LineRenderer::color);
    t.setting("sortingOrder", &LineRenderer::sortingOrder);
    t.setting("materialName", &LineRenderer::materialName);
    t.setting("positions", &LineRenderer::positions);
}

void LineRenderer::set_positionCount(int count) {
    if (count < 0) {
        log::error("{}: LineRenderer: cannot have {} points", game_object().path(), count);
        return;
    }
    // Copied before the resize, which may move the storage the last point lives in. Growing {A, B}
    // to 4 gives {A, B, B, B}; shrinking ignores the fill.
    const Vec3 fill = positions.empty() ? Vec3{} : positions.back();
    positions.resize(static_cast<std::size_t>(count), fill);
}

void LineRenderer::SetPositions(std::span<const Vec3> points) {
    positions.assign(points.begin(), points.end());
}

void LineRenderer::SetPosition(int index, Vec3 point) {
    if (index < 0 || index >= positionCount()) {
        log::error("{}: LineRenderer: SetPosition({}) out of range: the line has {} points",
                   game_object().path(), index, positionCount());
        return;
    }
    positions[static_cast<std::size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        log::error("{}: LineRenderer: GetPosition({}) out of range: the line has {} points",
                   game_object().path(), index, positionCount());
        return {};
    }
    return positions[static_cast<std::size_t>(index)];
}

MaterialRef LineRenderer::material() const {
    // Held after the first lookup, so later calls skip the name search.
    if (!material_) material_ = render::material_named_or_default(materialName);
    return material_;
}

}  // namespace engine
