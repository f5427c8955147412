#pragma once
// Turns its object about z so that its x axis points at the pointer while the primary button
// is held. A simpler alternative to DraggingHand.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"

namespace game {

class HandRotation : public engine::Component {
  public:
    /// A ray from an origin along a direction; kept for the scenes' data, nothing casts it.
    struct Ray {
        engine::Vec3 origin;
        engine::Vec3 direction;
    };

    // Kept as the scenes set them; the turn reads none of them.
    engine::RaycastHit hit;
    engine::Ref<engine::BoxCollider> planecollider;
    Ray ray;
    bool X = false;
    bool Y = false;
    bool Z = false;

    static void describe(engine::TypeBuilder<HandRotation>& t);

    void Start() override;
    void Update() override;
};

}  // namespace game

template <>
struct engine::RecordFields<engine::RaycastHit> {
    static constexpr auto fields = std::tuple{
        record_field("point", &RaycastHit::point),
        record_field("distance", &RaycastHit::distance),
        record_field("game_object", &RaycastHit::game_object),
        record_field("collider", &RaycastHit::collider),
        record_field("tag", &RaycastHit::tag),
    };
};

template <>
struct engine::RecordFields<game::HandRotation::Ray> {
    static constexpr auto fields = std::tuple{
        record_field("origin", &game::HandRotation::Ray::origin),
        record_field("direction", &game::HandRotation::Ray::direction),
    };
};
