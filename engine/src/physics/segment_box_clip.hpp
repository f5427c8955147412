#pragma once
// Where a segment enters an oriented box: a slab clip in the box's own frame, in double precision.
// Box2D's polygon ray cast works in float and decides exact grazes and seams by rounding; this
// clip treats the box as a closed set, so a line that touches it at a single point enters it.
#include <cmath>
#include <optional>

namespace engine::physics {

struct OrientedBox {
    double centre_x = 0, centre_y = 0;
    double axis_x = 1, axis_y = 0;  // unit local x axis; local y is (-axis_y, axis_x)
    double half_width = 0, half_height = 0;
};

struct SegmentEntry {
    double fraction = 0;                // 0 at the start, 1 at the end
    double normal_x = 0, normal_y = 0;  // outward normal of the face entered
};

/// The first point where the segment start + t * delta, t in [0, 1], meets the closed box, or
/// nothing when it misses or starts inside or on the box. When the entry is exactly at a corner
/// the normal is that of the face across the box's local x axis.
inline std::optional<SegmentEntry> segment_enters_box(double start_x, double start_y,
                                                      double delta_x, double delta_y,
                                                      const OrientedBox& box) {
    const double rel_x = start_x - box.centre_x;
    const double rel_y = start_y - box.centre_y;
    // Local coordinates: u along axis, v along the perpendicular.
    const double pu = rel_x * box.axis_x + rel_y * box.axis_y;
    const double pv = -rel_x * box.axis_y + rel_y * box.axis_x;
    if (std::abs(pu) <= box.half_width && std::abs(pv) <= box.half_height) return std::nullopt;

    const double du = delta_x * box.axis_x + delta_y * box.axis_y;
    const double dv = -delta_x * box.axis_y + delta_y * box.axis_x;

    double enter = 0, exit = 1;
    int enter_axis = -1;  // 0: u, 1: v
    double enter_sign = 0;
    const double p[2] = {pu, pv};
    const double d[2] = {du, dv};
    const double h[2] = {box.half_width, box.half_height};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (std::abs(p[axis]) > h[axis]) return std::nullopt;
            continue;
        }
        const double near_face = d[axis] > 0 ? -h[axis] : h[axis];
        const double t_near = (near_face - p[axis]) / d[axis];
        const double t_far = (-near_face - p[axis]) / d[axis];
        if (t_near > enter) {
            enter = t_near;
            enter_axis = axis;
            enter_sign = d[axis] > 0 ? -1.0 : 1.0;
        }
        if (t_far < exit) exit = t_far;
        if (enter > exit) return std::nullopt;
    }
    if (enter_axis < 0) return std::nullopt;

    SegmentEntry entry;
    entry.fraction = enter;
    if (enter_axis == 0) {
        entry.normal_x = enter_sign * box.axis_x;
        entry.normal_y = enter_sign * box.axis_y;
    } else {
        entry.normal_x = -enter_sign * box.axis_y;
        entry.normal_y = enter_sign * box.axis_x;
    }
    return entry;
}

}  // namespace engine::physics
