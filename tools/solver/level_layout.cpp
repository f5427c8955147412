/*
 * Turns a running scene into plain world-space shapes and measures distances to them. Reading
 * walks the object tree depth first, gathering the goal and the obstacles on the way, and takes
 * the hand from the rope afterwards. The distance functions choose a shape from the radii set
 * while reading: a ring when there is an orbit radius, else a disc when there is a swept radius,
 * else the four corners. The ring has to be tested first, because an orbiting obstacle has both
 * radii.
 */
#include "level_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "gameplay/rope.hpp"
#include "gameplay/rotate_body.hpp"

namespace solver {
namespace {

float cross(engine::Vec2 a, engine::Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float dot(engine::Vec2 a, engine::Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Projects p on the line and clamps to the ends; a segment of no length is treated as the point a.
// For p (5, 4), a (0, 0), b (2, 0), t is 2.5, clamped to 1, and the distance to b is 5.
float point_segment_distance(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 ab = b - a;
    const float len2 = ab.sqr_length();
    const float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

// True when the ends of each segment lie on opposite sides of the other's line. Overlapping
// segments on one line give false; the caller's end-point distances cover them.
bool segments_cross(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d) {
    const float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
    const float d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// A point inside lies on the same side of all four edges. Either side will do, so the corners may
// run clockwise or anticlockwise, but they must go round in order. A point on an edge counts as
// inside.
bool inside(const Obstacle& o, engine::Vec2 p) {
    bool positive = false, negative = false;
    for (int i = 0; i < 4; ++i) {
        const float c = cross(o.corners[(i + 1) % 4] - o.corners[i], p - o.corners[i]);
        positive = positive || c > 0;
        negative = negative || c < 0;
    }
    return !(positive && negative);
}

// Both factors must be nonzero; a body with either at zero counts as still.
bool turns(const engine::GameObject& object) {
    const auto* spin = object.get_component<game::RotateBody>();
    return spin && spin->Speed * spin->Z != 0.0f;
}

// The search starts at the parent, so the object's own turning is not considered, and the nearest
// turning ancestor wins.
const engine::GameObject* turning_ancestor(const engine::GameObject& object) {
    for (const engine::GameObject* at = object.parent(); at != nullptr; at = at->parent())
        if (turns(*at)) return at;
    return nullptr;
}

// How far a ring of `radius` lies from distances (from its centre) that run over [near, far].
float ring_gap(float radius, float near, float far) {
    // Distances along a segment change without jumps, so a radius within the range means the ring
    // is met. Radius 2 against a range of 2.5 to 4 gives a gap of 0.5.
    if (radius >= near && radius <= far) return 0.0f;
    return std::min(std::abs(near - radius), std::abs(far - radius));
}

void collect(const engine::GameObject& object, int walls, int hazards, LevelLayout& layout,
             bool& goal_found) {
    if (object.active_in_hierarchy()) {
        const auto* box = object.get_component<engine::BoxCollider>();
        const bool wall = object.layer() == walls,
                   hazard = object.layer() == hazards || object.tag() == "Finish";
        // The first active match in tree order becomes the goal and is not added as an obstacle.
        if (box && object.tag() == "GameController" && !goal_found) {
            layout.goal = object.transform().transform_point(box->center).xy();
            goal_found = true;
        } else if (box && (wall || hazard)) {
            Obstacle o;
            // Hazard wins when an object is on the walls layer but carries the "Finish" tag.
            o.kind = hazard ? ObstacleKind::hazard : ObstacleKind::wall;
            o.name = object.name();
            const engine::Vec3 h{box->size.x * 0.5f, box->size.y * 0.5f, 0};
            const engine::Vec3 c = box->center;
            // The corners go round the box in order, which the edge loops and the inside test
            // depend on. Each is transformed separately, so rotation and scale are included.
            o.corners[0] = object.transform().transform_point({c.x - h.x, c.y - h.y, 0}).xy();
            o.corners[1] = object.transform().transform_point({c.x + h.x, c.y - h.y, 0}).xy();
            o.corners[2] = object.transform().transform_point({c.x + h.x, c.y + h.y, 0}).xy();
            o.corners[3] = object.transform().transform_point({c.x - h.x, c.y + h.y, 0}).xy();
            o.centre = object.transform().transform_point(c).xy();
            float reach = 0;
            for (const auto& corner : o.corners)
                reach = std::max(reach, (corner - o.centre).length());
            if (turns(object)) {
                o.swept_radius = reach;
            } else if (const engine::GameObject* pivot = turning_ancestor(object)) {
                const engine::Vec2 at = pivot->transform().position().xy();
                // The radius must be taken before the centre is replaced by the pivot. If the two
                // coincide it is 0, and the obstacle is then measured as a disc around the pivot.
                o.orbit_radius = (o.centre - at).length();
                o.centre = at;
                o.swept_radius = reach;
            }
            layout.obstacles.push_back(o);
        }
    }
    for (const auto& child : object.children()) collect(*child, walls, hazards, layout, goal_found);
}

}  // namespace

bool read_layout(const engine::Scene& scene, LevelLayout& layout, std::string& error) {
    // Clearing first lets the same layout be read again each frame without piling up obstacles.
    layout = {};
    // A missing layer becomes -1 instead of an error; hazards can still be found by their tag.
    const int walls = engine::Layers::global().index_of("Walls").value_or(-1);
    const int hazards = engine::Layers::global().index_of("Hazards").value_or(-1);
    bool goal_found = false;
    for (const auto& root : scene.roots()) collect(*root, walls, hazards, layout, goal_found);
    const auto rope = game::Rope::_instance;
    if (!rope || !rope->player) {
        error = "the level has no rope with a hand";
        return false;
    }
    if (!goal_found) {
        error = "the level has no goal (an object tagged \"GameController\" with a box collider)";
        return false;
    }
    layout.hand = rope->player->transform().position().xy();
    // The larger scaled side is used, as the hand is treated as a square. Without a box collider
    // the default half side stays.
    if (const auto* box = rope->player->get_component<engine::BoxCollider>())
        layout.hand_half_size =
            0.5f * std::max(box->size.x * rope->player->transform().lossy_scale().x,
                            box->size.y * rope->player->transform().lossy_scale().y);
    return true;
}

// With orbit radius 2 and swept radius 0.5, a point 3 from the pivot is |3 - 2| - 0.5 = 0.5 away;
// anywhere within the band gives 0.
float distance_to(const Obstacle& o, engine::Vec2 p) {
    if (o.orbit_radius > 0)
        return std::max(0.0f, std::abs((p - o.centre).length() - o.orbit_radius) - o.swept_radius);
    if (o.swept_radius > 0) return std::max(0.0f, (p - o.centre).length() - o.swept_radius);
    if (inside(o, p)) return 0.0f;
    float best = point_segment_distance(p, o.corners[0], o.corners[1]);
    for (int i = 1; i < 4; ++i)
        best = std::min(best, point_segment_distance(p, o.corners[i], o.corners[(i + 1) % 4]));
    return best;
}

float segment_distance_to(const Obstacle& o, engine::Vec2 a, engine::Vec2 b) {
    if (o.orbit_radius > 0) {
        const float near = point_segment_distance(o.centre, a, b);
        // A segment is farthest from a point at one of its ends, while its nearest point may lie
        // between them.
        const float far = std::max((a - o.centre).length(), (b - o.centre).length());
        return std::max(0.0f, ring_gap(o.orbit_radius, near, far) - o.swept_radius);
    }
    if (o.swept_radius > 0)
        return std::max(0.0f, point_segment_distance(o.centre, a, b) - o.swept_radius);
    // Needed for a segment wholly inside the box, which crosses no edge.
    if (inside(o, a) || inside(o, b)) return 0.0f;
    float best = std::min(distance_to(o, a), distance_to(o, b));
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 c = o.corners[i], d = o.corners[(i + 1) % 4];
        if (segments_cross(a, b, c, d)) return 0.0f;
        // When two segments do not cross, their shortest distance involves an end of one of them,
        // so testing the ends is enough.
        best = std::min({best, point_segment_distance(c, a, b), point_segment_distance(d, a, b)});
    }
    return best;
}

}  // namespace solver
