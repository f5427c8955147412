#pragma once
// The player's hand and the rope that ties it to the anchor at the world origin. The rope is a
// polyline: anchor, bends, and a stale tail (the hand's position when the last point was added)
// that the drawing replaces with the live hand. It bends where the line of sight from the hand
// to the last fixed point meets an obstacle and straightens, newest bend first, when the line to
// the fixed point before is free. Once the goal is grabbed the hand runs back bend by bend.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"
#include "engine/render/sprite.hpp"
#include "gameplay/player.hpp"

namespace engine {
class AudioSource;
class LineRenderer;
class SpriteRenderer;
}  // namespace engine

namespace game {

class LevelHandler;
class GameManager;

class Rope : public engine::Component {
  public:
    /// The live rope of the scene; empty when there is none.
    static engine::Ref<Rope> _instance;

    // Declaration order follows the scene settings and run-time state of the component.
    bool GameStart = false;
    Player PlayerState = Player::Default;
    /// The hand: the rope's moving end; carries the hand's Rigidbody and TouchDrag.
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> Complete;
    /// The goal has been grabbed; with the hand back at the anchor it wins the level.
    bool LevelComplete = false;
    /// The hand itself touched a hazard.
    bool LevelFail = false;
    engine::Ref<engine::LineRenderer> rope;
    /// The layers the wrap and unwrap casts see.
    engine::LayerMask collMask;
    /// Element 0: the rope's colour during play; element 1: after the goal is grabbed.
    std::vector<engine::Color> ChangeRopeColor;
    /// Name of the shared material of the rope's line.
    std::string _LineRendererMaterial;
    engine::Ref<LevelHandler> _LevelHandler;
    engine::Ref<engine::AudioSource> SlideBack;
    engine::Ref<engine::AudioSource> Slide;
    engine::Ref<engine::AudioSource> WrongTouch;
    float speed = 0.0f;
    engine::Ref<engine::GameObject> Shock;
    engine::Ref<GameManager> _GameManager;
    std::string OpenHandFolder = "OpenHands/";
    std::string CloseHandFolder = "CloseHands/";
    /// Found on the first frame: the renderer on child 0 of the hand holder.
    engine::Ref<engine::SpriteRenderer> HandSprite;
    /// Receives the outline material.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    /// Name of the outline material (integer property "_OutlineEnabled").
    std::string mat;
    /// The hand runs back along the rope; set when the goal is grabbed and never cleared.
    bool ResetHandPosition = false;
    engine::Vec2 startTouchPosition;
    engine::Vec2 endTouchPosition;
    bool swipeDetected = false;
    /// A new bend must lie farther than this from the last fixed point.
    float minCollisionDistance = 0.0f;
    bool UseOutline = false;
    float Wait = 0.0f;
    /// The hold after a wrap: while set, no bend is released.
    bool roko = false;
    float ZPoint = 0.0f;
    /// Pointer world point minus the hand's position when the press began.
    engine::Vec3 Difference;
    engine::Vec3 initialPlayerPosition;

    static void describe(engine::TypeBuilder<Rope>& t);

    const std::vector<engine::Vec3>& ropePositions() const { return ropePositions_; }
    /// Where the rope or the hand met the hazard that lost the level (the origin before then):
    /// the loss effect flashes there.
    engine::Vec3 loss_point() const { return loss_point_; }
    void set_ropePositions(std::vector<engine::Vec3> positions) {
        ropePositions_ = std::move(positions);
    }

    // Path operations.
    /// Appends `_pos` and then the hand's position as the new tail; nothing while running back.
    void AddPosToRope(engine::Vec3 _pos);
    void UpdateRopePositions();
    void LastSegmentGoToPlayerPos();
    /// The wrap test: a bend where the line from the hand to the last fixed point is blocked.
    void DetectCollisionEnter();
    /// The unwrap test: releases the newest bend when the line to the point before it is free.
    void DetectCollisionExits();
    /// The one-second hold that follows every wrap.
    engine::Sequence waiter();
    /// One frame of the run back along the path.
    void RetractHand();
    /// The hand lies on the anchor (within 0.00001).
    bool HandAtAnchor() const;

    // Hand operations.
    /// Draws the outline around the hand on devices with enough memory.
    void ShowHint();
    /// Shows the selected hand's sprite from `FolderName`; `Flip` clears both flip flags. A
    /// selected id with no sprite in either folder shows hand "0" instead (logged once).
    void HandLoadFromResources(std::string FolderName, bool Flip);
    engine::Sequence RestartGame();
    void PlaySwipeSound();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnCollisionEnter(const engine::Collision& other) override;
    void OnCollisionExit(const engine::Collision& other) override;

  private:
    engine::Vec3 hand_position() const;
    /// The point of the hand's box edge that faces `other`'s centre (the hand's centre when
    /// `other` is null or on it): where a hazard touching the hand meets it.
    engine::Vec3 hand_edge_toward(const engine::GameObject* other) const;
    void set_hand_position(engine::Vec3 position);
    /// Child 0 of child 0 of this object, or null.
    engine::GameObject* hand_holder() const;
    void set_rope_color(std::size_t index);
    void set_hand_body_kinematic(bool kinematic);
    /// Puts the outline material on `spriteRenderer` with "_OutlineEnabled" = `enabled`.
    void apply_outline(int enabled);
    void update_swipe_sound();
    void vibrate_if_enabled();
    /// The sprite of hand `id` in `folder`, or of hand "0" when `id` has no sprites at all.
    engine::SpriteRef hand_sprite(const std::string& folder, const std::string& id);

    std::vector<engine::Vec3> ropePositions_;
    bool hand_fallback_logged_ = false;
    engine::Vec3 loss_point_;
};

}  // namespace game
