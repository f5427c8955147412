// The solver's planner on small hand-built layouts: it finds a way around a wall that keeps the
// hand's collider clear, finds nothing when the goal is walled in, offers its candidates shortest
// first, and resamples a path into even steps that end exactly where the path ends.
#include <gtest/gtest.h>

#include <cmath>

#include "drag_search.hpp"
#include "level_layout.hpp"

namespace solver {
namespace {

Obstacle box(ObstacleKind kind, engine::Vec2 centre, float w, float h) {
    Obstacle o;
    o.kind = kind;
    o.name = "box";
    o.corners[0] = {centre.x - w / 2, centre.y - h / 2};
    o.corners[1] = {centre.x + w / 2, centre.y - h / 2};
    o.corners[2] = {centre.x + w / 2, centre.y + h / 2};
    o.corners[3] = {centre.x - w / 2, centre.y + h / 2};
    o.centre = centre;
    return o;
}

// The hand below a wall across the middle (open on the right), the goal above it.
LevelLayout wall_between_hand_and_goal() {
    LevelLayout layout;
    layout.hand = {0, -3};
    layout.goal = {0, 3};
    layout.obstacles.push_back(box(ObstacleKind::wall, {-1, 0}, 8, 0.4));  // x -5 .. 3
    return layout;
}

float least_room(const std::vector<engine::Vec2>& path, const Obstacle& o) {
    float least = 1e9f;
    for (std::size_t i = 1; i < path.size(); ++i)
        least = std::min(least, segment_distance_to(o, path[i - 1], path[i]));
    return least;
}

TEST(SolverDragPlanner, PathGoesAroundAWallAndKeepsItsMargin) {
    const LevelLayout layout = wall_between_hand_and_goal();
    SearchSettings settings;
    settings.wall_margin = 0.12f;
    const DragPlanner planner(layout, settings);
    const auto path = planner.path(layout.hand, layout.goal);
    ASSERT_TRUE(path.has_value());
    ASSERT_GE(path->size(), 3u) << "a straight line would cross the wall";
    EXPECT_EQ(path->front(), layout.hand);
    EXPECT_EQ(path->back(), layout.goal);
    // Around the open (right) end, never through the wall.
    bool passed_the_end = false;
    for (auto p : *path) passed_the_end = passed_the_end || p.x > 3.0f;
    EXPECT_TRUE(passed_the_end);
    // The hand's collider (half side 0.45) keeps the margin, less a grid cell of rounding.
    EXPECT_GE(least_room(*path, layout.obstacles[0]),
              layout.hand_half_size + settings.wall_margin - settings.cell);
    EXPECT_GT(path_length(*path), 6.0f);
}

TEST(SolverDragPlanner, HazardsKeepTheirOwnLargerMargin) {
    LevelLayout layout;
    layout.hand = {0, -3};
    layout.goal = {0, 3};
    layout.obstacles.push_back(box(ObstacleKind::hazard, {0, 0}, 1, 1));
    SearchSettings settings;
    settings.hazard_margin = 0.5f;
    const DragPlanner planner(layout, settings);
    const auto path = planner.path(layout.hand, layout.goal);
    ASSERT_TRUE(path.has_value());
    EXPECT_GE(least_room(*path, layout.obstacles[0]),
              layout.hand_half_size + settings.hazard_margin - settings.cell);
    EXPECT_FALSE(planner.free({0, 0.9f})) << "too near the hazard for the hand";
    EXPECT_TRUE(planner.free({0, 2.0f}));
}

TEST(SolverDragPlanner, AWalledInGoalGivesNoPathAndNoCandidates) {
    LevelLayout layout;
    layout.hand = {0, -3};
    layout.goal = {0, 3};
    for (const auto& [centre, w, h] : {std::tuple{engine::Vec2{0, 1.5f}, 3.4f, 0.4f},
                                       {engine::Vec2{0, 4.5f}, 3.4f, 0.4f},
                                       {engine::Vec2{-1.5f, 3}, 0.4f, 3.4f},
                                       {engine::Vec2{1.5f, 3}, 0.4f, 3.4f}})
        layout.obstacles.push_back(box(ObstacleKind::wall, centre, w, h));
    const DragPlanner planner(layout, SearchSettings{});
    EXPECT_FALSE(planner.path(layout.hand, layout.goal).has_value());
    EXPECT_TRUE(planner.candidates(20).empty());
    // Opening one side of the box lets the way in.
    layout.obstacles.pop_back();
    EXPECT_TRUE(DragPlanner(layout, SearchSettings{}).path(layout.hand, layout.goal).has_value());
}

TEST(SolverDragPlanner, CandidatesAreDistinctAndShortestFirst) {
    const LevelLayout layout = wall_between_hand_and_goal();
    SearchSettings coarse;  // the order does not depend on the grid's fineness
    coarse.cell = 0.2f;
    const DragPlanner planner(layout, coarse);
    const auto candidates = planner.candidates(12);
    ASSERT_GE(candidates.size(), 3u);
    EXPECT_LE(candidates.size(), 12u);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        EXPECT_EQ(candidates[i].front(), layout.hand);
        EXPECT_EQ(candidates[i].back(), layout.goal);
        if (i > 0) {
            EXPECT_LE(path_length(candidates[i - 1]), path_length(candidates[i]) + 1e-4f);
        }
    }
    EXPECT_NE(candidates[0], candidates[1]);
}

TEST(SolverResample, StepsAreEvenAndTheLastPointIsThePathsEnd) {
    const struct {
        std::vector<engine::Vec2> path;
        float step;
    } cases[] = {
        {{{0, 0}, {1, 0}}, 0.3f},              // 1 is not a whole number of steps
        {{{0, 0}, {1, 0}, {1, 2}}, 0.5f},      // a corner, whole steps on each leg
        {{{0, 0}, {0.05f, 0}, {3, 4}}, 0.7f},  // a leg shorter than a step
        {{{2, 2}}, 0.1f},                      // a single point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.path.size() << " points, step " << c.step);
        const auto out = resample(c.path, c.step);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front(), c.path.front());
        EXPECT_EQ(out.back(), c.path.back());
        for (std::size_t i = 1; i < out.size(); ++i)
            EXPECT_LE((out[i] - out[i - 1]).length(), c.step + 1e-4f) << "step " << i;
        // No step is lost: as many points as whole steps fit in the length, plus the end.
        const float length = path_length(c.path);
        EXPECT_GE(static_cast<float>(out.size()), std::floor(length / c.step) + 1.0f);
    }
    EXPECT_TRUE(resample({}, 0.1f).empty());
}

// A goal circled by a hazard on a ring of radius 1.2 (the hazard's corners reach 0.3).
LevelLayout guarded_goal() {
    LevelLayout layout;
    layout.hand = {0, -3};
    layout.goal = {0, 3};
    Obstacle guard = box(ObstacleKind::hazard, {1.2f, 3}, 0.4f, 0.4f);
    guard.centre = {0, 3};
    guard.orbit_radius = 1.2f;
    guard.swept_radius = 0.3f;
    layout.obstacles.push_back(guard);
    return layout;
}

TEST(SolverDragPlanner, PlansThroughAMovingHazardOnlyWhenAskedTo) {
    const LevelLayout layout = guarded_goal();
    SearchSettings settings;
    EXPECT_FALSE(DragPlanner(layout, settings).path(layout.hand, layout.goal).has_value())
        << "the ring walls the goal in";
    settings.through_moving = true;
    const auto path = DragPlanner(layout, settings).path(layout.hand, layout.goal);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->back(), layout.goal);
}

TEST(SolverDragPlanner, TimedDragsHoldStillJustBeforeTheMovingHazard) {
    const LevelLayout layout = guarded_goal();
    const std::vector<engine::Vec2> path{layout.hand, layout.goal};
    const auto points = resample(path, 0.1f);
    const auto drags = timed_drags(layout, path, 0.1f, 6, 18);
    ASSERT_EQ(drags.size(), 4u) << "waits of 0, 6, 12 and 18 frames";
    for (std::size_t i = 0; i < drags.size(); ++i) {
        const auto& drag = drags[i];
        ASSERT_EQ(drag.size(), points.size() + 6 * i);
        EXPECT_EQ(drag.front(), layout.hand);
        EXPECT_LT((drag.back() - layout.goal).length(), 1e-3f);
        // The hold sits where the hand's collider is still out of the ring's reach.
        std::size_t held = 0;
        for (std::size_t j = 1; j < drag.size(); ++j)
            if (drag[j] == drag[j - 1]) held = j;
        if (i == 0) continue;
        const engine::Vec2 hold = drag[held];
        const float room = distance_to(layout.obstacles[0], hold);
        EXPECT_GE(room, layout.hand_half_size) << "held inside the hazard's sweep";
        EXPECT_LT(room, layout.hand_half_size + 0.4f) << "held too far back";
    }
    // A path that passes nowhere near a moving hazard needs no timing.
    LevelLayout still = layout;
    still.obstacles[0].orbit_radius = 0;
    still.obstacles[0].swept_radius = 0;
    EXPECT_TRUE(timed_drags(still, path, 0.1f, 6, 18).empty());
}

}  // namespace
}  // namespace solver
