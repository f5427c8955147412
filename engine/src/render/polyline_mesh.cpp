#include "render/polyline_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render {
namespace {

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
Vec2 left_normal(Vec2 d) {
    return {-d.y, d.x};
}
bool is_finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

int add_vertex(PolylineMesh& m, Vec2 p) {
    m.positions.push_back(p);
    return static_cast<int>(m.positions.size()) - 1;
}

void add_triangle(PolylineMesh& m, int a, int b, int c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

/// Rim vertices of a full circle whose chords stay within `tolerance` of the arc.
int circle_segments(float radius, float tolerance) {
    constexpr int min_segments = 8, max_segments = 128;
    if (!(tolerance > 0) || tolerance >= radius) return min_segments;
    const float step = 2 * std::acos(1 - tolerance / radius);
    const float n = std::ceil(2 * std::numbers::pi_v<float> / step);
    return std::clamp(static_cast<int>(n), min_segments, max_segments);
}

/// Unit circle points, computed once per mesh rather than per disc.
void unit_circle(int segments, std::vector<Vec2>& circle) {
    circle.resize(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a =
            2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        circle[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
    }
}

void add_disc(PolylineMesh& m, Vec2 center, float radius, const std::vector<Vec2>& circle) {
    const int c = add_vertex(m, center);
    const int first = c + 1;
    const int n = static_cast<int>(circle.size());
    for (Vec2 u : circle) add_vertex(m, center + u * radius);
    for (int i = 0; i < n; ++i) add_triangle(m, c, first + i, first + (i + 1) % n);
}

void add_segment(PolylineMesh& m, Vec2 a, Vec2 b, Vec2 offset) {
    const int i0 = add_vertex(m, a + offset);
    const int i1 = add_vertex(m, a - offset);
    const int i2 = add_vertex(m, b - offset);
    const int i3 = add_vertex(m, b + offset);
    add_triangle(m, i0, i1, i2);
    add_triangle(m, i0, i2, i3);
}

/// Fills the wedge on the outer side of a bend at `p`, where the two segments' rectangles
/// leave a gap; the inner side is already covered where the rectangles overlap.
void add_miter_join(PolylineMesh& m, Vec2 p, Vec2 d0, Vec2 d1, float half, float miter_limit) {
    const float turn = cross(d0, d1);
    if (std::abs(turn) < 1e-6f) return;  // straight on, or a full reversal (flat end there)
    const float side = turn > 0 ? -1.f : 1.f;
    const Vec2 a = left_normal(d0) * (half * side);
    const Vec2 b = left_normal(d1) * (half * side);
    const float cos_half_turn = std::sqrt(std::max(0.f, (1 + dot(d0, d1)) / 2));
    const int ip = add_vertex(m, p);
    const int ia = add_vertex(m, p + a);
    const int ib = add_vertex(m, p + b);
    if (cos_half_turn * miter_limit >= 1 && cos_half_turn > 1e-6f) {
        const Vec2 bisector = a + b;
        const Vec2 tip = p + bisector * (half / (cos_half_turn * bisector.length()));
        const int it = add_vertex(m, tip);
        add_triangle(m, ip, ia, it);
        add_triangle(m, ip, it, ib);
    } else {
        add_triangle(m, ip, ia, ib);  // bevel
    }
}

}  // namespace

void build_polyline_mesh(std::span<const Vec2> points, const PolylineStyle& style,
                         PolylineMesh& out) {
    out.clear();
    const float width = style.width;
    if (!std::isfinite(width) || width <= 0) return;
    const float half = width / 2;

    // Points closer than this add nothing visible but would give undefined directions.
    const float min_step = width * 1e-4f;
    std::vector<Vec2>& pts = out.scratch_points;
    pts.clear();
    for (Vec2 p : points) {
        if (!is_finite(p)) continue;
        if (!pts.empty()) {
            const Vec2 step = p - pts.back();
            if (!is_finite(step) || step.sqr_length() <= min_step * min_step) continue;
        }
        pts.push_back(p);
    }
    if (pts.empty()) return;

    std::vector<Vec2>& circle = out.scratch_circle;
    unit_circle(circle_segments(half, style.arc_tolerance), circle);
    const bool round_caps = style.cap == LineCap::round;
    if (pts.size() == 1) {
        if (round_caps) add_disc(out, pts[0], half, circle);
        return;
    }

    std::vector<Vec2>& dirs = out.scratch_directions;
    dirs.resize(pts.size() - 1);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 d = pts[i + 1] - pts[i];
        dirs[i] = d / std::hypot(d.x, d.y);  // hypot: no overflow for far-apart points
        add_segment(out, pts[i], pts[i + 1], left_normal(dirs[i]) * half);
    }
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        // A whole disc rather than the outer wedge: with segments shorter than the width the
        // rectangles alone no longer cover the inner side of a bend.
        if (style.join == LineJoin::round)
            add_disc(out, pts[i], half, circle);
        else
            add_miter_join(out, pts[i], dirs[i - 1], dirs[i], half, style.miter_limit);
    }
    if (round_caps) {
        add_disc(out, pts.front(), half, circle);
        add_disc(out, pts.back(), half, circle);
    }
}

PolylineMesh build_polyline_mesh(std::span<const Vec2> points, const PolylineStyle& style) {
    PolylineMesh mesh;
    build_polyline_mesh(points, style, mesh);
    return mesh;
}

}  // namespace engine::render
