#pragma once
// A shape's box in world coordinates, in double precision, for the exact casts and point tests.
#include "physics/physics_slots.hpp"
#include "physics/segment_box_clip.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <utility>

namespace engine::physics {

/// The box of `shape` on a body at `body`, each half extent grown by `grow`.
inline OrientedBox world_box(const ShapeSlot& shape, const b2Transform& body, double grow) {
    const double c = body.q.c, s = body.q.s;
    const double local_x = shape.def.centre.x, local_y = shape.def.centre.y;
    OrientedBox box;
    box.centre_x = body.p.x + c * local_x - s * local_y;
    box.centre_y = body.p.y + s * local_x + c * local_y;
    box.axis_x = c * shape.local_cos - s * shape.local_sin;
    box.axis_y = s * shape.local_cos + c * shape.local_sin;
    box.half_width = shape.def.size.x * 0.5 + grow;
    box.half_height = shape.def.size.y * 0.5 + grow;
    return box;
}

/// The point of the closed box nearest to (x, y): the point itself when the box holds it.
inline std::pair<double, double> nearest_on_box(const OrientedBox& box, double x, double y) {
    const double rel_x = x - box.centre_x, rel_y = y - box.centre_y;
    const double u =
        std::clamp(rel_x * box.axis_x + rel_y * box.axis_y, -box.half_width, box.half_width);
    const double v =
        std::clamp(-rel_x * box.axis_y + rel_y * box.axis_x, -box.half_height, box.half_height);
    return {box.centre_x + u * box.axis_x - v * box.axis_y,
            box.centre_y + u * box.axis_y + v * box.axis_x};
}

/// True when the closed box holds the point.
inline bool box_contains(const OrientedBox& box, double x, double y) {
    const double rel_x = x - box.centre_x, rel_y = y - box.centre_y;
    const double u = rel_x * box.axis_x + rel_y * box.axis_y;
    const double v = -rel_x * box.axis_y + rel_y * box.axis_x;
    return std::abs(u) <= box.half_width && std::abs(v) <= box.half_height;
}

}  // namespace engine::physics
