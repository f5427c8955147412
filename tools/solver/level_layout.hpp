#pragma once
// What a loaded level looks like to the solver: the hand's start, the goal, and every wall and
// hazard as a world-space quadrilateral (spinning ones also as the disc they sweep, ones carried
// around by a turning parent as the ring they travel).
#include <string>
#include <vector>

#include "engine/math/vec.hpp"

namespace engine {
class Scene;
}

namespace solver {

enum class ObstacleKind { wall, hazard };

struct Obstacle {
    ObstacleKind kind = ObstacleKind::wall;
    std::string name;
    engine::Vec2 corners[4];
    /// A spinning obstacle sweeps a disc: its centre and radius (radius 0 when it does not spin).
    /// An orbiting one (a child of a turning object) sweeps a ring: `centre` is the pivot it
    /// circles, `orbit_radius` the distance of its own centre from the pivot, and `swept_radius`
    /// the reach of its corners from its own centre.
    engine::Vec2 centre;
    float swept_radius = 0.0f;
    float orbit_radius = 0.0f;

    bool moves() const { return swept_radius > 0.0f; }
};

struct LevelLayout {
    engine::Vec2 hand;
    engine::Vec2 goal;
    /// Half the side of the hand's collider.
    float hand_half_size = 0.45f;
    std::vector<Obstacle> obstacles;
};

/// Reads the layout of the running scene. Fails (returns false, sets `error`) when the scene has
/// no rope-and-hand or no goal.
bool read_layout(const engine::Scene& scene, LevelLayout& layout, std::string& error);

/// Distance from `p` to the obstacle (0 inside it); a spinning obstacle counts as its disc, an
/// orbiting one as its ring.
float distance_to(const Obstacle& obstacle, engine::Vec2 p);
/// Distance between the segment a-b and the obstacle's quadrilateral (0 when they meet).
float segment_distance_to(const Obstacle& obstacle, engine::Vec2 a, engine::Vec2 b);

}  // namespace solver
