/*
 * Converts pointer movement into swipe events and a gradual turn of this object. LateUpdate
 * samples the pointer into mouseDownPosition, and DetectSwipe measures it against the reference in
 * mouseUpPosition. A counted swipe raises OnSwipe, turns the object one step and moves the
 * reference up to the pointer.
 */
#include "gameplay/dragging_hand.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/math/quat.hpp"
#include "gameplay/rope.hpp"
#include "gameplay/rotation_math.hpp"

namespace game {

void DraggingHand::describe(engine::TypeBuilder<DraggingHand>& t) {
    t.state("mouseDownPosition", &DraggingHand::mouseDownPosition);
    t.state("mouseUpPosition", &DraggingHand::mouseUpPosition);
    t.setting("minDistanceForSwipe", &DraggingHand::minDistanceForSwipe);
    t.setting("rotationSpeed", &DraggingHand::rotationSpeed);
    t.setting("LockAtPosition", &DraggingHand::LockAtPosition);
    // An event is shown by the number of its handlers (one that does nothing from the start).
    t.static_field("OnSwipe", [] { return static_cast<int>(OnSwipe.handler_count()); });
}

void DraggingHand::LateUpdate() {
    if (hand_runs_back()) return;
    const engine::Input& in = engine::input();
    // Both points start at the press, so the distance from an earlier release is not taken for a
    // swipe.
    if (in.pointer_went_down()) {
        mouseUpPosition = in.pointer_position();
        mouseDownPosition = in.pointer_position();
    }
    if (in.pointer_held()) {
        mouseDownPosition = in.pointer_position();
        DetectSwipe();
    }
    // Picks up movement made since the last held sample. If a swipe was just counted at this same
    // position, the distance is 0 and nothing is raised twice.
    if (in.pointer_went_up()) {
        mouseDownPosition = in.pointer_position();
        DetectSwipe();
    }
}

void DraggingHand::DetectSwipe() {
    if (!SwipeDistanceCheckMet()) return;
    const float dy = mouseDownPosition.y - mouseUpPosition.y;
    const float dx = mouseDownPosition.x - mouseUpPosition.x;
    SwipeDirection direction;
    float angle;
    if (IsVerticalSwipe()) {
        direction = dy > 0 ? SwipeDirection::Up : SwipeDirection::Down;
        angle = dy > 0 ? 0.0f : 180.0f;
    } else {  // a diagonal with |dx| = |dy| counts as horizontal
        direction = dx > 0 ? SwipeDirection::Right : SwipeDirection::Left;
        // Angles turn counter-clockwise from up at 0, so right is -90 and left is 90.
        angle = dx > 0 ? -90.0f : 90.0f;
    }
    OnSwipe.raise(direction);
    engine::Transform& t = transform();
    // Each swipe turns only part of the way: at a speed of 20 and a frame of 0.02 s the blend
    // factor is 0.4.
    t.set_local_rotation(nlerp(t.local_rotation(), engine::Quat::from_z_degrees(angle),
                               rotationSpeed * engine::time().delta_time()));
    // The reference jumps to the pointer, not by one threshold, so a 50-pixel move in one frame
    // with a threshold of 20 is one swipe, not two.
    mouseUpPosition = mouseDownPosition;
}

bool DraggingHand::SwipeDistanceCheckMet() const {
    return VerticalMoveDistance() > minDistanceForSwipe ||
           HorizontalMoveDistance() > minDistanceForSwipe;
}

bool DraggingHand::IsVerticalSwipe() const {
    return VerticalMoveDistance() > HorizontalMoveDistance();
}

float DraggingHand::VerticalMoveDistance() const {
    return std::fabs(mouseDownPosition.y - mouseUpPosition.y);
}

float DraggingHand::HorizontalMoveDistance() const {
    return std::fabs(mouseDownPosition.x - mouseUpPosition.x);
}

// Only the direct parent is searched for a Rope; without one the hand counts as not running back,
// and swipes go on.
bool DraggingHand::hand_runs_back() const {
    const engine::GameObject* parent = game_object().parent();
    const Rope* rope = parent ? parent->get_component<Rope>() : nullptr;
    return rope && rope->ResetHandPosition;
}

}  // namespace game
