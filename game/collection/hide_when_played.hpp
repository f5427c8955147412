#pragma once
// Hides its object once the object's Animation has played to its end: a popup whose show
// animation runs when it is shown goes away by itself, and stays away when its screen is shown
// again (a hidden popup does not replay).
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace game {

class HideWhenPlayed : public engine::Component {
  public:
    static void describe(engine::TypeBuilder<HideWhenPlayed>& t);

    void Update() override;
};

}  // namespace game
