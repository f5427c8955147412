/*
 * Checks the triangle mesh built for a thick polyline by asking which points it covers, without
 * drawing anything. Grid points around each shape are tested twice, against the mesh's triangles
 * and against the exact distance to the line, and the two answers have to agree within a
 * tolerance. Further tests probe joins and caps at hand-picked points, feed in broken input and
 * reuse a mesh. Most meshes also pass a check that indices and coordinates are usable, since
 * `covers` itself reads positions by index without checking them.
 */
#include "render/polyline_mesh.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::Vec2;
using namespace engine::render;

namespace {

constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();
constexpr float inf_value = std::numeric_limits<float>::infinity();

// Positive when b points counter-clockwise from a, zero when they are parallel.
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The point is inside when it lies on the same side of all three edges, whichever way the triangle
// is wound. Values within 1e-7 of zero count for neither side, so a point on an edge shared by two
// triangles belongs to both and isn't taken for a crack.
bool in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    const bool has_neg = d1 < -1e-7f || d2 < -1e-7f || d3 < -1e-7f;
    const bool has_pos = d1 > 1e-7f || d2 > 1e-7f || d3 > 1e-7f;
    return !(has_neg && has_pos);
}

bool covers(const PolylineMesh& m, Vec2 p) {
    // Written as `i + 2 < size` because `size - 2` would wrap around to a huge number for an empty
    // mesh.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        if (in_triangle(p, m.positions[m.indices[i]], m.positions[m.indices[i + 1]],
                        m.positions[m.indices[i + 2]]))
            return true;
    return false;
}

struct Nearest {
    float distance;
    bool interior;  // the nearest point lies strictly inside a segment, not at a vertex
};

// Projects p on each segment and clamps the result to its ends. For the segment (0, 0)-(3, 0) and
// p = (4, 1), t is 12 / 9, clamped to 1, so the nearest point is the end (3, 0), the distance is
// about 1.41 and `interior` is false.
Nearest nearest(const std::vector<Vec2>& pts, Vec2 p) {
    Nearest best{std::numeric_limits<float>::max(), false};
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[i], d = pts[i + 1] - a;
        const float len2 = d.sqr_length();
        // Repeated points give a segment of zero length, and the division below would yield NaN.
        // Skipping it loses nothing as long as a neighbouring segment of some length ends at the
        // same point.
        if (len2 == 0) continue;
        const float t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.f, 1.f);
        const float dist = (p - (a + d * t)).length();
        if (dist < best.distance) best = {dist, t > 0 && t < 1};
    }
    return best;
}

void expect_sane(const PolylineMesh& m, const std::string& name) {
    EXPECT_EQ(m.indices.size() % 3, 0u) << name;
    for (Vec2 p : m.positions) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << name;
    // The indices are signed, so both ends of the range are checked, with the size cast to match.
    for (int i : m.indices) {
        EXPECT_GE(i, 0) << name;
        EXPECT_LT(i, static_cast<int>(m.positions.size())) << name;
    }
}

struct Shape {
    std::string name;
    std::vector<Vec2> points;
};

// Sharp bends and segments shorter than the width are where strokes usually crack or spike.
const std::vector<Shape> shapes = {
    {"straight", {{0, 0}, {3, 0}}},
    {"right angle", {{0, 0}, {2, 0}, {2, 2}}},
    {"hairpin 179 degrees", {{0, 0}, {2, 0}, {0, 0.035f}}},
    {"full reversal", {{0, 0}, {2, 0}, {0.5f, 0}}},
    {"short zigzag", {{0, 0}, {0.2f, 0.3f}, {0.4f, 0}, {0.6f, 0.3f}, {0.8f, 0}, {0.3f, 0.1f}}},
    {"repeated points", {{0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 1}}},
    {"spiral of rope links",
     {{0, 0},
      {0.3f, 0.1f},
      {0.5f, 0.35f},
      {0.5f, 0.65f},
      {0.3f, 0.85f},
      {0.0f, 0.8f},
      {-0.1f, 0.5f},
      {0.1f, 0.3f}}},
};

/// Sample points on a grid around the shape.
std::vector<Vec2> samples(const std::vector<Vec2>& pts, float margin, float step) {
    // Needs at least one point, since the bounding box starts from the first. The margin widens
    // the box on all sides, and has to exceed the stroke's reach for stray triangles to be
    // noticed.
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    std::vector<Vec2> out;
    for (float y = lo.y - margin; y <= hi.y + margin; y += step)
        for (float x = lo.x - margin; x <= hi.x + margin; x += step) out.push_back({x, y});
    return out;
}

}  // namespace

TEST(PolylineMesh, RoundStrokeCoversExactlyThePointsWithinHalfTheWidth) {
    PolylineStyle style;
    style.width = 1;
    // Arcs are made of straight pieces that may run up to this far inside the true circle. That is
    // why points between 0.49 and 0.5 from the line may be covered or not, while anything beyond
    // 0.5 must stay free.
    style.arc_tolerance = 0.01f;
    const float half = 0.5f;
    for (const Shape& s : shapes) {
        const PolylineMesh m = build_polyline_mesh(s.points, style);
        expect_sane(m, s.name);
        int missing = 0, extra = 0;
        for (Vec2 p : samples(s.points, 0.8f, 0.037f)) {
            const float d = nearest(s.points, p).distance;
            const bool covered = covers(m, p);
            // Compares with the distance to the whole polyline, so the rounding at ends and joints
            // is demanded as well: a point 0.45 past an end has to be covered.
            if (d < half - style.arc_tolerance - 1e-4f && !covered) ++missing;
            if (d > half + 1e-4f && covered) ++extra;
        }
        EXPECT_EQ(missing, 0) << s.name << ": points inside the stroke left uncovered";
        EXPECT_EQ(extra, 0) << s.name << ": points outside the stroke covered";
    }
}

TEST(PolylineMesh, MiterStrokeHasNoCracksAndNoSpikes) {
    PolylineStyle style;
    style.width = 1;
    style.join = LineJoin::miter;
    style.cap = LineCap::flat;
    for (const Shape& s : shapes) {
        const PolylineMesh m = build_polyline_mesh(s.points, style);
        expect_sane(m, s.name);
        int cracks = 0, spikes = 0;
        for (Vec2 p : samples(s.points, 2.5f, 0.043f)) {
            const Nearest n = nearest(s.points, p);
            const bool covered = covers(m, p);
            // Only points beside a segment count as cracks. Past a vertex a flat cap or a bevel
            // may rightly leave points open even within half the width, so `interior` excludes
            // them.
            if (n.interior && n.distance < 0.5f - 1e-3f && !covered) ++cracks;
            // A miter's tip lies at most miter_limit half-widths from its joint.
            if (n.distance > style.miter_limit * style.width / 2 + 1e-3f && covered) ++spikes;
            // Only joins may reach past half the width, and only by the miter's own length.
            if (n.interior && n.distance > 0.5f + 1e-3f && covered && s.points.size() == 2)
                ++spikes;
        }
        EXPECT_EQ(cracks, 0) << s.name;
        EXPECT_EQ(spikes, 0) << s.name;
    }
}

TEST(PolylineMesh, JoinsAndCapsAtChosenPoints) {
    // One point asked of one mesh. The width is 1 in all probes, so strokes reach 0.5 to each
    // side.
    struct Probe {
        std::string what;
        std::vector<Vec2> points;
        LineJoin join;
        LineCap cap;
        Vec2 at;
        bool covered;
    };
    // The outer corner of the miter is (2.5, -0.5), which puts the probes at 2.45 and 2.55 just
    // inside and outside it. The first is 0.64 from the joint, too far for the round join; (2.3,
    // -0.3) is 0.42 away and is covered by it.
    const std::vector<Vec2> right_angle = {{0, 0}, {2, 0}, {2, 2}};
    // Turns by about 170 degrees: its miter would be 11 widths long.
    const std::vector<Vec2> hairpin = {{0, 0}, {2, 0}, {0, 0.35f}};
    const std::vector<Probe> probes = {
        {"miter fills the square corner",
         right_angle,
         LineJoin::miter,
         LineCap::flat,
         {2.45f, -0.45f},
         true},
        {"miter stops at the corner",
         right_angle,
         LineJoin::miter,
         LineCap::flat,
         {2.55f, -0.55f},
         false},
        {"round join rounds the corner off",
         right_angle,
         LineJoin::round,
         LineCap::flat,
         {2.45f, -0.45f},
         false},
        {"round join covers its arc",
         right_angle,
         LineJoin::round,
         LineCap::flat,
         {2.3f, -0.3f},
         true},
        {"sharp miter falls back to a bevel",
         hairpin,
         LineJoin::miter,
         LineCap::flat,
         {2.03f, 0.0f},
         true},
        {"sharp miter makes no spike",
         hairpin,
         LineJoin::miter,
         LineCap::flat,
         {2.6f, 0.05f},
         false},
        {"sharp round join covers the bend",
         hairpin,
         LineJoin::round,
         LineCap::flat,
         {2.4f, 0.05f},
         true},
        {"the joint itself is covered",
         hairpin,
         LineJoin::miter,
         LineCap::flat,
         {2.0f, 0.0f},
         true},
        {"gap between the hairpin's arms stays open",
         hairpin,
         LineJoin::round,
         LineCap::flat,
         {-0.7f, 0.0f},
         false},
        {"flat cap ends at the end point",
         right_angle,
         LineJoin::round,
         LineCap::flat,
         {-0.1f, 0.0f},
         false},
        {"round cap reaches past the end point",
         right_angle,
         LineJoin::round,
         LineCap::round,
         {-0.4f, 0.0f},
         true},
        {"round cap is round", right_angle, LineJoin::round, LineCap::round, {-0.4f, 0.4f}, false},
    };
    for (const Probe& p : probes) {
        PolylineStyle style;
        style.width = 1;
        style.join = p.join;
        style.cap = p.cap;
        style.arc_tolerance = 0.01f;
        EXPECT_EQ(covers(build_polyline_mesh(p.points, style), p.at), p.covered) << p.what;
    }
}

TEST(PolylineMesh, DegenerateInputGivesAnEmptyOrSaneMesh) {
    // The flag says whether triangles are expected at all; whatever comes out also has to be
    // finite and correctly indexed.
    struct Case {
        std::string name;
        std::vector<Vec2> points;
        float width;
        LineCap cap;
        bool expect_triangles;
    };
    // The expectations fit points with a NaN or infinite coordinate being left out: "infinity"
    // keeps only (0, 0), which a round cap turns into a dot. In "far apart points" each coordinate
    // is finite, but 3e38 - (-3e38) exceeds the largest float, about 3.4e38, so a plain difference
    // becomes infinite and must not get into the mesh.
    const std::vector<Case> cases = {
        {"no points", {}, 1, LineCap::round, false},
        {"one point, round cap: a dot", {{1, 1}}, 1, LineCap::round, true},
        {"one point, flat cap", {{1, 1}}, 1, LineCap::flat, false},
        {"the same point three times", {{1, 1}, {1, 1}, {1, 1}}, 1, LineCap::round, true},
        {"NaN first", {{nan_value, 0}, {1, 0}, {2, 1}}, 1, LineCap::flat, true},
        {"NaN in the middle", {{0, 0}, {nan_value, nan_value}, {2, 1}}, 1, LineCap::flat, true},
        {"infinity", {{0, 0}, {inf_value, 0}, {-inf_value, 2}}, 1, LineCap::round, true},
        {"only NaN", {{nan_value, nan_value}, {nan_value, 1}}, 1, LineCap::round, false},
        {"far apart points", {{-3e38f, 0}, {3e38f, 1}, {0, 3e38f}}, 1, LineCap::flat, true},
        {"zero width", {{0, 0}, {1, 0}}, 0, LineCap::round, false},
        {"negative width", {{0, 0}, {1, 0}}, -2, LineCap::round, false},
        {"NaN width", {{0, 0}, {1, 0}}, nan_value, LineCap::round, false},
        {"points closer than the width allows",
         {{0, 0}, {1e-7f, 0}, {0, 1e-7f}},
         1,
         LineCap::round,
         true},
    };
    for (const Case& c : cases) {
        // The join has no say in whether a mesh is empty, so both kinds share one expectation.
        for (LineJoin join : {LineJoin::round, LineJoin::miter}) {
            PolylineStyle style;
            style.width = c.width;
            style.join = join;
            style.cap = c.cap;
            const PolylineMesh m = build_polyline_mesh(c.points, style);
            expect_sane(m, c.name);
            EXPECT_EQ(!m.indices.empty(), c.expect_triangles) << c.name;
        }
    }
}

TEST(PolylineMesh, ReusedMeshIsClearedFirst) {
    PolylineMesh m;
    const std::vector<Vec2> line = {{0, 0}, {5, 0}};
    build_polyline_mesh(line, PolylineStyle{}, m);
    ASSERT_FALSE(m.indices.empty());
    // The overload that fills a given mesh must clear it even when there is nothing to build;
    // otherwise the triangles of the first line would still be there.
    build_polyline_mesh(std::vector<Vec2>{}, PolylineStyle{}, m);
    EXPECT_TRUE(m.indices.empty());
    EXPECT_TRUE(m.positions.empty());
}
