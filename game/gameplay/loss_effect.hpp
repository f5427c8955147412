#pragma once
// Shows what lost the level. The level handler hides the gameplay objects the moment the rope or
// the hand touches a hazard, and the lost panel follows a second later; in between this
// component, which lives outside the gameplay objects, draws a still copy of the rope's points
// and of the hand's sprite where they were, and a flash that swells and fades on the point that
// touched the hazard. The copy stays under the lost panel until the scene ends.
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {
class LineRenderer;
class SpriteRenderer;
}  // namespace engine

namespace game {

class LevelHandler;

class LossEffect : public engine::Component {
  public:
    /// The level handler whose loss is shown.
    engine::Ref<LevelHandler> _LevelHandler;
    /// Draws the copy of the rope.
    engine::Ref<engine::LineRenderer> RopeCopy;
    /// Marks the rope's first point (the anchor, hidden with the gameplay objects); may be absent.
    engine::Ref<engine::SpriteRenderer> AnchorCopy;
    /// Draws the copy of the hand.
    engine::Ref<engine::SpriteRenderer> HandCopy;
    /// The flash on the touching point; its object is scaled from FlashStartScale to
    /// FlashEndScale over FlashSeconds while its colour fades to FlashEndAlpha.
    engine::Ref<engine::SpriteRenderer> Flash;
    float FlashSeconds = 0.6f;
    float FlashStartScale = 0.3f;
    float FlashEndScale = 1.8f;
    float FlashEndAlpha = 0.35f;

    static void describe(engine::TypeBuilder<LossEffect>& t);

    void Awake() override;
    /// Late, so that a loss raised by a contact or by the rope's step in this frame is drawn
    /// in the same frame that hid the gameplay objects.
    void LateUpdate() override;

    bool shown() const { return shown_; }
    engine::Vec3 touch_point() const { return touch_; }
    const std::vector<engine::Vec3>& rope_points() const { return points_; }

  private:
    void capture();
    void animate_flash();

    bool shown_ = false;
    float elapsed_ = 0.0f;
    float flash_alpha_ = 1.0f;
    std::vector<engine::Vec3> points_;
    engine::Vec3 hand_;
    engine::Vec3 touch_;
};

}  // namespace game
