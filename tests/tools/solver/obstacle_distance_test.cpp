// Distances from points and segments to the solver's obstacles: a rotated box, a spinner's disc
// and the ring an orbiting hazard travels.
#include <gtest/gtest.h>

#include <cmath>

#include "level_layout.hpp"

namespace solver {
namespace {

const float kRoot2 = std::sqrt(2.0f);

// A square of side 2 turned 45 degrees about the origin: its corners on the axes at sqrt(2).
Obstacle diamond() {
    Obstacle o;
    o.corners[0] = {kRoot2, 0};
    o.corners[1] = {0, kRoot2};
    o.corners[2] = {-kRoot2, 0};
    o.corners[3] = {0, -kRoot2};
    return o;
}

Obstacle spinner_disc() {
    Obstacle o = diamond();
    for (auto& c : o.corners) c = c + engine::Vec2{5, 5};
    o.centre = {5, 5};
    // The radius is smaller than the corners' reach of sqrt(2), so the expected values tell the
    // disc from the box: (8, 5) is 3 from the centre, hence 2 from the disc but only about 1.59
    // from the nearest corner.
    o.swept_radius = 1.0f;
    return o;
}

Obstacle orbit_ring() {
    Obstacle o;
    o.centre = {0, 0};
    // Together the two radii make a band from 2.5 to 3.5 around the origin, with a hole inside:
    // the centre is 2.5 away from it, and (5, 0) is 1.5 away.
    o.orbit_radius = 3.0f;
    o.swept_radius = 0.5f;
    return o;
}

TEST(SolverObstacleDistance, PointsToARotatedBoxADiscAndARing) {
    // (1.2, 1.2) lies about 1.70 from the origin along the face's normal, so 0.70 off the face,
    // yet within the box's axis-aligned bounds of 1.41; a test against those bounds would give 0.
    const struct {
        const char* what;
        Obstacle obstacle;
        engine::Vec2 p;
        float expected;
    } cases[] = {
        {"beyond a corner of the rotated box", diamond(), {3, 0}, 3 - kRoot2},
        {"inside the rotated box", diamond(), {0.5f, 0.5f}, 0},
        // Off a face: the face x + y = sqrt(2) is 1 from the origin along (1, 1).
        {"off a face of the rotated box", diamond(), {1.5f, 1.5f}, 1.5f * kRoot2 - 1},
        {"outside an axis-aligned box would be inside", diamond(), {1.2f, 1.2f}, 1.2f * kRoot2 - 1},
        {"off the spinner's disc", spinner_disc(), {8, 5}, 2},
        {"inside the spinner's disc, off its blade", spinner_disc(), {5.9f, 5.0f}, 0},
        {"in the middle of the ring", orbit_ring(), {0, 0}, 2.5f},
        {"on the ring", orbit_ring(), {0, -3}, 0},
        {"outside the ring", orbit_ring(), {5, 0}, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(distance_to(c.obstacle, c.p), c.expected, 1e-4f);
    }
}

TEST(SolverObstacleDistance, SegmentsToARotatedBoxADiscAndARing) {
    // Several nearest points lie between a segment's ends, so measuring the ends alone would fail:
    // the line y = 2 clears the top corner by about 0.59 at x = 0. The one pointing from afar
    // checks the opposite, that the segment is not extended: it stops at x = 4, though its line
    // would run into the box.
    const struct {
        const char* what;
        Obstacle obstacle;
        engine::Vec2 a, b;
        float expected;
    } cases[] = {
        {"crossing the rotated box", diamond(), {-3, 0.2f}, {3, 0.2f}, 0},
        {"passing over its top corner", diamond(), {-3, 2}, {3, 2}, 2 - kRoot2},
        {"ending inside it", diamond(), {3, 3}, {0.1f, 0.1f}, 0},
        {"pointing at it from afar", diamond(), {5, 0}, {4, 0}, 4 - kRoot2},
        {"passing beside the disc", spinner_disc(), {3, 7}, {7, 7}, 1},
        {"cutting the disc though missing the blade now", spinner_disc(), {3, 5.9f}, {7, 5.9f}, 0},
        {"inside the ring's hole", orbit_ring(), {-1, 0}, {1, 0}, 1.5f},
        {"crossing the ring", orbit_ring(), {0, 0}, {5, 0}, 0},
        {"outside the ring", orbit_ring(), {4, -1}, {4, 1}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(segment_distance_to(c.obstacle, c.a, c.b), c.expected, 1e-4f);
        // Swapping the ends must change nothing, which catches a mistake in handling just one end.
        EXPECT_NEAR(segment_distance_to(c.obstacle, c.b, c.a), c.expected, 1e-4f) << "reversed";
    }
}

}  // namespace
}  // namespace solver
