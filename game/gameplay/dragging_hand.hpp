#pragma once
// Turns the hand's picture toward the way the pointer moves. While the primary button is held
// it compares the pointer with a reference point; each time the pointer has gone more than
// minDistanceForSwipe beyond it, the movement counts as one swipe (up, down, left or right),
// OnSwipe is raised and the object turns a step toward that direction. It sits on a direct
// child of the hand and stops once the hand runs back to the anchor.
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"
#include "gameplay/swipe_direction.hpp"
#include "gameplay/swipe_event.hpp"

namespace game {

class DraggingHand : public engine::Component {
  public:
    /// Every detected swipe, from every DraggingHand.
    static inline SwipeEvent OnSwipe;

    /// The pointer's current position (screen pixels), taken while held and on release.
    engine::Vec2 mouseDownPosition;
    /// The reference point: taken at the press and moved to the pointer after every swipe.
    engine::Vec2 mouseUpPosition;
    /// A swipe needs a movement of more than this (pixels) along x or along y.
    float minDistanceForSwipe = 20.0f;
    /// Rate of the turn toward the swipe's angle, per second.
    float rotationSpeed = 20.0f;
    float LockAtPosition = 0.0f;

    static void describe(engine::TypeBuilder<DraggingHand>& t);

    void DetectSwipe();
    bool SwipeDistanceCheckMet() const;
    bool IsVerticalSwipe() const;
    float VerticalMoveDistance() const;
    float HorizontalMoveDistance() const;

    void LateUpdate() override;

  private:
    bool hand_runs_back() const;
};

}  // namespace game
