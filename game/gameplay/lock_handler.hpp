#pragma once
// The lock of a level-selection button. A button is named after the level whose completion
// opens it (the key the level flow stores 1 under); on its first frame the lock overlay is
// hidden and the button made pressable when that key holds 1. A locked button keeps the look
// and state the scene gave it.
#include <engine/core/component.hpp>
#include <engine/core/game_object.hpp>
#include <engine/core/registry.hpp>

namespace game {

class LockHandler : public engine::Component {
  public:
    /// The button's lock overlay; a button with three or more children uses its third.
    engine::Ref<engine::GameObject> lockObject;

    static void describe(engine::TypeBuilder<LockHandler>& t);

    void Start() override;
};

}  // namespace game
