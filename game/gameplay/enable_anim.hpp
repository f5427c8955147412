#pragma once
// Turns its animator back on whenever its object is shown (or this component is enabled), so a
// panel's animation plays even if something switched the animator off while it was hidden.
#include <engine/anim/animator.hpp>
#include <engine/core/component.hpp>
#include <engine/core/registry.hpp>

namespace game {

class EnableAnim : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;

    static void describe(engine::TypeBuilder<EnableAnim>& t);

    void OnEnable() override;
};

}  // namespace game
