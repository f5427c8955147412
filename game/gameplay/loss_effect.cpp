/*
 * Freezes a picture of the rope, anchor and hand at the moment of a loss and plays a flash where
 * the rope touched. Awake hides the copies, LateUpdate waits for the level handler to report Lost,
 * and capture then copies the live Rope's state once. From then on shown_ stays set and each
 * LateUpdate only advances the flash. Each copy object is optional and is skipped when unset.
 */
#include "gameplay/loss_effect.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "flow/level_handler.hpp"
#include "gameplay/rope.hpp"

namespace game {
namespace {

// Takes a raw pointer so that one helper serves copies of different component types; null is
// ignored.
void set_shown(engine::Component* c, bool shown) {
    if (c) c->game_object().set_active(shown);
}

}  // namespace

void LossEffect::describe(engine::TypeBuilder<LossEffect>& t) {
    t.setting("_LevelHandler", &LossEffect::_LevelHandler)
        .setting("RopeCopy", &LossEffect::RopeCopy)
        .setting("AnchorCopy", &LossEffect::AnchorCopy)
        .setting("HandCopy", &LossEffect::HandCopy)
        .setting("Flash", &LossEffect::Flash)
        .setting("FlashSeconds", &LossEffect::FlashSeconds)
        .setting("FlashStartScale", &LossEffect::FlashStartScale)
        .setting("FlashEndScale", &LossEffect::FlashEndScale)
        .setting("FlashEndAlpha", &LossEffect::FlashEndAlpha)
        .state("shown", &LossEffect::shown)
        .state("points", &LossEffect::rope_points)
        .state("hand",
               [](const LossEffect& e) { return e.shown_ ? std::optional(e.hand_) : std::nullopt; })
        .state("touch", [](const LossEffect& e) {
            // Like the hand, the touching point is reported as empty until a loss has been
            // captured.
            return e.shown_ ? std::optional(e.touch_) : std::nullopt;
        });
}

void LossEffect::Awake() {
    // Nothing of the copy shows before a loss, whatever the scene left visible.
    set_shown(RopeCopy.get(), false);
    set_shown(AnchorCopy.get(), false);
    set_shown(HandCopy.get(), false);
    set_shown(Flash.get(), false);
    // The scene's alpha is saved here because animate_flash overwrites it and needs the starting
    // value each frame.
    if (Flash) flash_alpha_ = Flash->color.a;
}

void LossEffect::LateUpdate() {
    if (!shown_) {
        if (_LevelHandler && _LevelHandler->outcome() == LevelOutcome::Lost) capture();
        return;
    }
    animate_flash();
}

void LossEffect::capture() {
    // Set before the rope is looked up, so capture runs once even when there is no rope.
    shown_ = true;
    elapsed_ = 0.0f;
    // The rope's object is hidden now, not gone: its points and the hand's sprite still hold
    // what the player saw in the frame of the loss.
    const Rope* rope = Rope::_instance.get();
    if (!rope) return;
    points_ = rope->ropePositions();
    if (rope->player) hand_ = rope->player->transform().position();
    // Done before the copy receives the points, so that the line ends at the hand.
    if (!points_.empty()) points_.back() = hand_;  // the drawn tail is the live hand
    touch_ = rope->loss_point();

    if (RopeCopy) {
        RopeCopy->SetPositions(points_);
        set_shown(RopeCopy.get(), true);
    }
    if (AnchorCopy && !points_.empty()) {
        // The first rope point is the anchor's end, just as the last is the hand's.
        AnchorCopy->transform().set_position(points_.front());
        set_shown(AnchorCopy.get(), true);
    }
    if (HandCopy && rope->HandSprite) {
        const engine::SpriteRenderer& hand = *rope->HandSprite;
        HandCopy->set_sprite(hand.sprite());
        HandCopy->flipX = hand.flipX;
        HandCopy->flipY = hand.flipY;
        engine::Transform& copy = HandCopy->transform();
        copy.set_position(hand.transform().position());
        copy.set_rotation(hand.transform().rotation());
        // The hand's world scale becomes the copy's local scale, so the sizes match as long as the
        // copy's parents add no scaling.
        copy.set_local_scale(hand.transform().lossy_scale());
        set_shown(HandCopy.get(), true);
    }
    if (Flash) {
        Flash->transform().set_position(touch_);
        set_shown(Flash.get(), true);
        // Applies the first step at once, so the flash does not appear at the scale the scene left
        // on it.
        animate_flash();
    }
}

void LossEffect::animate_flash() {
    if (!Flash) return;
    elapsed_ += engine::time().delta_time();
    // A duration of zero or less goes straight to the end state and avoids the division.
    const float t = FlashSeconds > 0 ? std::clamp(elapsed_ / FlashSeconds, 0.0f, 1.0f) : 1.0f;
    // Ease out: the flash bursts at once and settles into a faint mark on the touching point.
    const float ease = 1.0f - (1.0f - t) * (1.0f - t);
    // Halfway through, t = 0.5 gives ease 0.75, so a scale going from 1 to 3 is already 2.5.
    const float scale = FlashStartScale + (FlashEndScale - FlashStartScale) * ease;
    Flash->transform().set_local_scale({scale, scale, 1.0f});
    Flash->color.a = flash_alpha_ + (FlashEndAlpha - flash_alpha_) * ease;
}

}  // namespace game
