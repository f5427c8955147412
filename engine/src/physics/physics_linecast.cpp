// Line casts. Box2D's broad-phase tree picks the candidate boxes (its bounds are fattened by
// about 0.1 units, so no box within kLinecastSkin of the line is left out); each candidate is
// then clipped exactly by segment_enters_box instead of Box2D's float polygon ray cast, which
// lets lines slip through seams between touching boxes and decides exact corner grazes by
// rounding.
#include "engine/core/log.hpp"
#include "physics/physics_world.hpp"
#include "physics/physics_world_impl.hpp"
#include "physics/segment_box_clip.hpp"
#include "physics/world_box.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::physics {
namespace {

struct Segment {
    Vec2 from, to;
    double from_x, from_y, delta_x, delta_y, length;
};

struct Candidate {
    double fraction;  // where the line meets the skinned box: it orders the candidates
    double normal_x, normal_y;
    std::uint32_t shape_slot;

    /// Equal fractions are settled by slot, so the answer never depends on the tree's order.
    bool before(const Candidate& other) const {
        return fraction < other.fraction ||
               (fraction == other.fraction && shape_slot < other.shape_slot);
    }
};

/// The candidate's hit, or nothing when it is filtered out, missed, holds the start, or is
/// met within the end tolerance.
std::optional<Candidate> hit_shape(const std::vector<ShapeSlot>& shapes, std::uint32_t slot,
                                   const Segment& segment, std::uint32_t mask) {
    const ShapeSlot& shape = shapes[slot];
    if ((shape.def.category_bits & mask) == 0) return std::nullopt;
    const OrientedBox box =
        world_box(shape, shape.fixture->GetBody()->GetTransform(), kLinecastSkin);
    const auto entry =
        segment_enters_box(segment.from_x, segment.from_y, segment.delta_x, segment.delta_y, box);
    if (!entry) return std::nullopt;
    if ((1.0 - entry->fraction) * segment.length <= kLinecastEndTolerance) return std::nullopt;
    return Candidate{entry->fraction, entry->normal_x, entry->normal_y, slot};
}

std::uint32_t slot_of_proxy(const b2BroadPhase& broad_phase, std::int32_t proxy_id) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(broad_phase.GetUserData(proxy_id));
    return static_cast<std::uint32_t>(proxy->fixture->GetUserData().pointer);
}

// Box2D's tree calls RayCastCallback for every leaf the segment may cross. Returning a
// fraction shortens the segment for the rest of the walk; a negative value leaves it as it is.
struct ClosestCast {
    const std::vector<ShapeSlot>& shapes;
    const b2BroadPhase& broad_phase;
    const Segment& segment;
    std::uint32_t mask;
    std::optional<Candidate> best;

    float RayCastCallback(const b2RayCastInput&, std::int32_t proxy_id) {
        const auto hit = hit_shape(shapes, slot_of_proxy(broad_phase, proxy_id), segment, mask);
        if (!hit) return -1;
        if (!best || hit->before(*best)) best = hit;
        // Zero would stop the walk before a tie at the same fraction is seen.
        return std::max(static_cast<float>(best->fraction), std::numeric_limits<float>::min());
    }
};

struct AllCast {
    const std::vector<ShapeSlot>& shapes;
    const b2BroadPhase& broad_phase;
    const Segment& segment;
    std::uint32_t mask;
    std::vector<Candidate> hits;

    float RayCastCallback(const b2RayCastInput&, std::int32_t proxy_id) {
        if (auto hit = hit_shape(shapes, slot_of_proxy(broad_phase, proxy_id), segment, mask)) {
            hits.push_back(*hit);
        }
        return -1;
    }
};

/// The segment, or nothing when it is refused (not finite) or too short to hit anything.
std::optional<Segment> make_segment(Vec2 from, Vec2 to) {
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) ||
        !std::isfinite(to.y)) {
        log::error("physics: line cast from ({}, {}) to ({}, {}) refused: points must be finite",
                   from.x, from.y, to.x, to.y);
        return std::nullopt;
    }
    Segment segment{from, to, from.x, from.y, double{to.x} - from.x, double{to.y} - from.y, 0};
    // Floats squared cannot overflow a double, so the plain root is exact enough and far
    // cheaper than std::hypot.
    segment.length =
        std::sqrt(segment.delta_x * segment.delta_x + segment.delta_y * segment.delta_y);
    // Every hit on a segment this short is within the end tolerance.
    if (segment.length <= kLinecastEndTolerance) return std::nullopt;
    return segment;
}

b2RayCastInput tree_input(const Segment& segment) {
    b2RayCastInput input;
    input.p1.Set(segment.from.x, segment.from.y);
    input.p2.Set(segment.to.x, segment.to.y);
    input.maxFraction = 1;
    return input;
}

/// The hit on the real box's surface. The skin decides whether and in which order boxes are hit;
/// the point the caller gets is where the line enters the box itself. A line that only grazes the
/// skin (an exact corner, a crack between boxes) gets the nearest point of the real box.
std::pair<double, double> real_face_point(const ShapeSlot& shape, const Segment& segment,
                                          double skin_fraction) {
    const OrientedBox real = world_box(shape, shape.fixture->GetBody()->GetTransform(), 0);
    if (const auto exact = segment_enters_box(segment.from_x, segment.from_y, segment.delta_x,
                                              segment.delta_y, real))
        return {segment.from_x + exact->fraction * segment.delta_x,
                segment.from_y + exact->fraction * segment.delta_y};
    return nearest_on_box(real, segment.from_x + skin_fraction * segment.delta_x,
                          segment.from_y + skin_fraction * segment.delta_y);
}

LinecastHit to_hit(const PhysicsWorld::Impl& world, const Segment& segment,
                   const Candidate& candidate) {
    const ShapeSlot& shape = world.shapes[candidate.shape_slot];
    LinecastHit hit;
    const auto [x, y] = real_face_point(shape, segment, candidate.fraction);
    hit.point = {static_cast<float>(x), static_cast<float>(y)};
    // The fraction of the reported point along the cast, so that point and fraction agree.
    const double along =
        ((x - segment.from_x) * segment.delta_x + (y - segment.from_y) * segment.delta_y) /
        (segment.length * segment.length);
    hit.fraction = static_cast<float>(std::clamp(along, 0.0, 1.0));
    hit.normal = {static_cast<float>(candidate.normal_x), static_cast<float>(candidate.normal_y)};
    hit.shape_user = shape.def.user;
    hit.body_user = world.bodies[shape.body_slot].user;
    hit.shape = world.shape_id(candidate.shape_slot);
    hit.body = world.body_id(shape.body_slot);
    return hit;
}

}  // namespace

std::optional<LinecastHit> PhysicsWorld::linecast(Vec2 from, Vec2 to, std::uint32_t mask) const {
    const auto segment = make_segment(from, to);
    if (!segment) return std::nullopt;
    const b2BroadPhase& broad_phase = impl_->world.GetContactManager().m_broadPhase;
    ClosestCast cast{impl_->shapes, broad_phase, *segment, mask, std::nullopt};
    broad_phase.RayCast(&cast, tree_input(*segment));
    if (!cast.best) return std::nullopt;
    return to_hit(*impl_, *segment, *cast.best);
}

std::vector<LinecastHit> PhysicsWorld::linecast_all(Vec2 from, Vec2 to, std::uint32_t mask) const {
    const auto segment = make_segment(from, to);
    if (!segment) return {};
    const b2BroadPhase& broad_phase = impl_->world.GetContactManager().m_broadPhase;
    AllCast cast{impl_->shapes, broad_phase, *segment, mask, {}};
    broad_phase.RayCast(&cast, tree_input(*segment));
    std::sort(cast.hits.begin(), cast.hits.end(),
              [](const Candidate& a, const Candidate& b) { return a.before(b); });
    std::vector<LinecastHit> hits;
    hits.reserve(cast.hits.size());
    for (const Candidate& candidate : cast.hits)
        hits.push_back(to_hit(*impl_, *segment, candidate));
    return hits;
}

}  // namespace engine::physics
