// The rope's path: adding points, drawing, the wrap and unwrap tests, the hold after a wrap and
// the run back along the bends.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/line_renderer.hpp"
#include "flow/level_handler.hpp"
#include "gameplay/rope.hpp"
#include "gameplay/rounding.hpp"

namespace game {
namespace {

constexpr const char* kHazardTag = "Finish";
// Two points this close (squared distance) count as the same point.
constexpr float kSamePointSqrDistance = 1e-10f;
constexpr double kHoldSeconds = 1.0;

}  // namespace

void Rope::AddPosToRope(engine::Vec3 _pos) {
    if (ResetHandPosition) return;
    ropePositions_.push_back(_pos);
    ropePositions_.push_back(hand_position());
}

void Rope::UpdateRopePositions() {
    if (!rope) return;
    rope->set_positionCount(static_cast<int>(ropePositions_.size()));
    rope->SetPositions(ropePositions_);
}

void Rope::LastSegmentGoToPlayerPos() {
    if (!rope || rope->positionCount() == 0) return;
    rope->SetPosition(rope->positionCount() - 1, hand_position());
}

void Rope::DetectCollisionEnter() {
    if (ResetHandPosition) return;
    const std::size_t n = ropePositions_.size();
    if (n < 2) return;
    // The casts read the points as drawn this frame; until a test changes the list, drawn
    // vertex i is list element i (only the tail is drawn elsewhere, and it is never cast to).
    const engine::Vec3 hand = hand_position();
    const engine::Vec3 last_fixed = ropePositions_[n - 2];
    const auto hit = engine::Physics::Linecast(hand, last_fixed, collMask);
    if (!hit) return;

    const float distance = engine::Vec3::distance(last_fixed, hit->point);
    const auto rounded =
        static_cast<float>(round_half_even(std::fabs(static_cast<double>(distance)), 2));
    if (minCollisionDistance < rounded) {
        ropePositions_.pop_back();
        AddPosToRope(hit->point);
        start_sequence(waiter());
    }

    // Touching a hazard loses whether or not the hit made a bend.
    if (hit->tag == kHazardTag) {
        vibrate_if_enabled();
        PlayerState = Player::Failed;
        loss_point_ = hit->point;
        if (_LevelHandler) _LevelHandler->Level_Failed();
    }
}

void Rope::DetectCollisionExits() {
    if (ResetHandPosition || roko) return;
    const std::size_t n = ropePositions_.size();
    if (n < 3) return;
    const engine::Vec3 before_newest = ropePositions_[n - 3];
    if (engine::Physics::Linecast(hand_position(), before_newest, collMask)) return;
    ropePositions_.erase(ropePositions_.begin() + static_cast<std::ptrdiff_t>(n - 2));
}

engine::Sequence Rope::waiter() {
    // Overlapping holds are not counted: the end of any of them releases the rope.
    roko = true;
    co_await engine::wait_seconds(kHoldSeconds);
    roko = false;
}

void Rope::RetractHand() {
    if (ropePositions_.empty()) return;
    const std::size_t n = ropePositions_.size();
    const engine::Vec3 target = ropePositions_[n >= 2 ? n - 2 : 0];

    const engine::Vec3 current = hand_position();
    const engine::Vec3 to_target = target - current;
    const float step = speed * engine::time().delta_time();
    const float distance = to_target.length();
    if (distance == 0.0f || (step >= 0.0f && step >= distance)) {
        set_hand_position(target);
    } else {
        set_hand_position(current + to_target / distance * step);
    }

    if ((hand_position() - target).sqr_length() >= kSamePointSqrDistance ||
        ropePositions_.size() <= 1)
        return;
    // Every point lying on the target in x and y (z aside) takes one point off the end; the
    // length is read again at every step.
    for (std::size_t i = 0; i < ropePositions_.size(); ++i) {
        if (ropePositions_[i].x == target.x && ropePositions_[i].y == target.y)
            ropePositions_.pop_back();
    }
}

bool Rope::HandAtAnchor() const {
    if (ropePositions_.empty() || !player) return false;
    return (hand_position() - ropePositions_.front()).sqr_length() < kSamePointSqrDistance;
}

}  // namespace game
