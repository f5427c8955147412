/*
 * Follows each fixture's user data to its shape slot, and from there to its body slot, to judge
 * whether two fixtures may touch and to copy both sides of a contact into a queued event.
 */
#include "physics/contact_recorder.hpp"

namespace engine::physics {
namespace {

std::uint32_t slot_of(b2Fixture& fixture) {
    return static_cast<std::uint32_t>(fixture.GetUserData().pointer);
}

}  // namespace

void ContactRecorder::BeginContact(b2Contact* contact) {
    record(ContactEvent::Kind::begin, *contact);
}

void ContactRecorder::EndContact(b2Contact* contact) {
    record(ContactEvent::Kind::end, *contact);
}

bool ContactRecorder::ShouldCollide(b2Fixture* fixture_a, b2Fixture* fixture_b) {
    const BoxShapeDef& a = shapes_[slot_of(*fixture_a)].def;
    const BoxShapeDef& b = shapes_[slot_of(*fixture_b)].def;
    // Both sides must accept each other. With a in category 1 and mask 2, and b in category 2 and
    // mask 4, 1 & 4 is 0, so the pair is rejected although a accepts b.
    return (a.category_bits & b.mask_bits) != 0 && (b.category_bits & a.mask_bits) != 0;
}

void ContactRecorder::record(ContactEvent::Kind kind, b2Contact& contact) {
    const std::uint32_t slot_a = slot_of(*contact.GetFixtureA());
    const std::uint32_t slot_b = slot_of(*contact.GetFixtureB());
    const ShapeSlot& shape_a = shapes_[slot_a];
    const ShapeSlot& shape_b = shapes_[slot_b];
    const BodySlot& body_a = bodies_[shape_a.body_slot];
    const BodySlot& body_b = bodies_[shape_b.body_slot];

    // User values and ids are copied with the generations of this moment, so reading the event
    // later needs neither the contact nor the slots.
    ContactEvent event;
    event.kind = kind;
    event.shape_user_a = shape_a.def.user;
    event.shape_user_b = shape_b.def.user;
    event.body_user_a = body_a.user;
    event.body_user_b = body_b.user;
    event.shape_a = {slot_a, shape_a.generation};
    event.shape_b = {slot_b, shape_b.generation};
    event.body_a = {shape_a.body_slot, body_a.generation};
    event.body_b = {shape_b.body_slot, body_b.generation};
    events_.push_back(event);
}

}  // namespace engine::physics
