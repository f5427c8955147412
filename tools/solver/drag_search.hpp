#pragma once
// Candidate drags for a level: shortest hand paths on a grid that keep the hand's collider clear
// of walls and hazards, straight to the goal or through one or two waypoints (which choose the
// side of each obstacle the rope wraps on). The real game decides which candidate wins.
#include <optional>
#include <vector>

#include "engine/math/vec.hpp"
#include "level_layout.hpp"

namespace solver {

struct SearchSettings {
    float cell = 0.1f;
    /// Extra room kept between the hand's collider and walls / hazards, world units.
    float wall_margin = 0.12f;
    float hazard_margin = 0.3f;
    /// Plan through moving hazards (a spinner counts as its hub only, a hazard carried round a
    /// pivot not at all): the drag then waits for them to pass (see `timed_drags`).
    bool through_moving = false;
    /// Area searched (the playfield of a 9:16 screen 10 units wide).
    engine::Vec2 min{-5.0f, -8.5f};
    engine::Vec2 max{5.0f, 8.5f};
};

class DragPlanner {
  public:
    DragPlanner(const LevelLayout& layout, const SearchSettings& settings);

    /// The shortest clear path from `from` to `to` (both included), straightened; nothing when
    /// `to` cannot be reached.
    std::optional<std::vector<engine::Vec2>> path(engine::Vec2 from, engine::Vec2 to) const;
    /// Candidate drags from the hand to the goal: direct, through one waypoint and through two
    /// (no two alike), at most `limit`, all of them shortest first.
    std::vector<std::vector<engine::Vec2>> candidates(int limit) const;

    bool free(engine::Vec2 p) const;

  private:
    int index(int ix, int iy) const { return iy * width_ + ix; }
    engine::Vec2 centre(int ix, int iy) const;
    bool cell_of(engine::Vec2 p, int& ix, int& iy) const;
    bool segment_free(engine::Vec2 a, engine::Vec2 b) const;
    /// Drops the grid steps that a straight clear segment can skip.
    std::vector<engine::Vec2> straighten(const std::vector<engine::Vec2>& raw) const;

    LevelLayout layout_;
    SearchSettings settings_;
    int width_ = 0, height_ = 0;
    std::vector<float>
        clearance_;  // per cell: room left to the nearest obstacle (negative: blocked)
};

/// The hub of a spinner that a drag planned through moving hazards keeps clear of.
constexpr float kSpinnerHub = 0.2f;

/// Drags that follow `path` (points `step` apart) and hold still for a while just before the
/// hand first comes near a moving hazard: one drag per wait, `wait_step` frames apart up to
/// `max_wait`, the shortest wait first. Empty when the path comes near no moving hazard.
std::vector<std::vector<engine::Vec2>> timed_drags(const LevelLayout& layout,
                                                   const std::vector<engine::Vec2>& path,
                                                   float step, int wait_step, int max_wait);

float path_length(const std::vector<engine::Vec2>& path);
/// Turns a path into points `step` apart (the last point exactly the path's end).
std::vector<engine::Vec2> resample(const std::vector<engine::Vec2>& path, float step);

}  // namespace solver
