#pragma once
// Turns a polyline into triangles for a thick stroke. Pure geometry: no SDL, any units.
#include "engine/math/vec.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace engine::render {

enum class LineJoin { round, miter };
enum class LineCap { round, flat };

struct PolylineStyle {
    float width = 1;
    LineJoin join = LineJoin::round;
    LineCap cap = LineCap::round;
    /// Longest miter allowed, as a multiple of the width; sharper bends are bevelled.
    float miter_limit = 4;
    /// Largest gap allowed between a round arc and its chords, in the points' units.
    float arc_tolerance = 0.25f;
};

struct PolylineMesh {
    std::vector<Vec2> positions;
    /// Three per triangle, into `positions`.
    std::vector<int> indices;

    void clear() {
        positions.clear();
        indices.clear();
    }

    // Working space kept between builds, so re-meshing a line every frame allocates nothing.
    std::vector<Vec2> scratch_points, scratch_directions, scratch_circle;
};

/// Fills `out` (cleared first) with triangles covering the stroke of `points`.
/// Non-finite points and points closer than a tiny fraction of the width to the previous one
/// are skipped; a single remaining point gives a dot with round caps and nothing with flat ones.
/// Triangles may overlap (at joins), so translucent strokes show darker joins.
void build_polyline_mesh(std::span<const Vec2> points, const PolylineStyle& style,
                         PolylineMesh& out);

PolylineMesh build_polyline_mesh(std::span<const Vec2> points, const PolylineStyle& style);

}  // namespace engine::render
