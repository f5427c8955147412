#pragma once
// Hides the tutorial's guide line once the won-level panel is showing; nothing shows it again.
#include <engine/core/component.hpp>
#include <engine/core/registry.hpp>

namespace game {

class Tutorial_Handler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> TutorialLine;
    engine::Ref<engine::GameObject> GameComplete;
    /// Set once the line has been hidden.
    bool ShowTutorial = false;

    static void describe(engine::TypeBuilder<Tutorial_Handler>& t);

    void Update() override;
};

}  // namespace game
