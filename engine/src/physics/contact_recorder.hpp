#pragma once
// Box2D's contact listener and filter for our world. Box2D calls these from inside Step,
// DestroyBody, DestroyFixture and SetType, when the world must not be touched: the listener only
// appends to a queue, which PhysicsWorld hands out afterwards. The filter applies our 32-bit
// layers (Box2D's own filter has only 16).
#include "physics/physics_slots.hpp"

#include <box2d/box2d.h>

#include <utility>
#include <vector>

namespace engine::physics {

class ContactRecorder final : public b2ContactListener, public b2ContactFilter {
  public:
    ContactRecorder(const std::vector<BodySlot>& bodies, const std::vector<ShapeSlot>& shapes)
        : bodies_(bodies), shapes_(shapes) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixture_a, b2Fixture* fixture_b) override;

    std::vector<ContactEvent> take() { return std::exchange(events_, {}); }
    /// The events into `out` (emptied first), which hands its room back for the next ones.
    void take_into(std::vector<ContactEvent>& out) {
        out.clear();
        out.swap(events_);
    }
    std::size_t pending() const { return events_.size(); }

  private:
    void record(ContactEvent::Kind kind, b2Contact& contact);

    const std::vector<BodySlot>& bodies_;
    const std::vector<ShapeSlot>& shapes_;
    std::vector<ContactEvent> events_;
};

}  // namespace engine::physics
