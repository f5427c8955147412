// The rope component's life: its first frame, the per-frame step, dragging, contacts with the
// goal and hazards, the hand's sprite and the hint outline. The path operations are in
// rope_path.cpp.
#include "gameplay/rope.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/touch_drag.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/resources.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "flow/game_manager.hpp"
#include "flow/level_handler.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/main_menu.hpp"
#include "gameplay/reset_transform.hpp"
#include "platform/device.hpp"
#include "platform/vibration.hpp"

namespace game {
namespace {

constexpr const char* kGoalTag = "GameController";
constexpr const char* kHazardTag = "Finish";
constexpr const char* kOutlineProperty = "_OutlineEnabled";
// Devices with less memory never get the outline material.
constexpr int kOutlineMinMemoryMb = 3400;
// A touch must move farther than this (pixels) to play the swipe sound.
constexpr float kSwipeSoundPixels = 50.0f;
constexpr std::size_t kHandSpriteChild = 0;
// The hand every player owns, shown in place of one the resources do not have.
constexpr const char* kDefaultHandId = "0";
constexpr std::size_t kResetTransformChild = 3;

/// The shared material of that name; none for an empty name.
engine::MaterialRef named_material(const std::string& name) {
    return name.empty() ? nullptr : engine::Material::named(name);
}

}  // namespace

engine::Ref<Rope> Rope::_instance;

void Rope::describe(engine::TypeBuilder<Rope>& t) {
    t.state("GameStart", &Rope::GameStart);
    t.state("PlayerState", &Rope::PlayerState);
    t.setting("player", &Rope::player);
    t.setting("Complete", &Rope::Complete);
    t.state("LevelComplete", &Rope::LevelComplete);
    t.state("LevelFail", &Rope::LevelFail);
    t.setting("rope", &Rope::rope);
    t.setting("collMask", &Rope::collMask);
    t.setting("ChangeRopeColor", &Rope::ChangeRopeColor);
    t.setting("_LineRendererMaterial", &Rope::_LineRendererMaterial);
    t.setting("_LevelHandler", &Rope::_LevelHandler);
    t.setting("SlideBack", &Rope::SlideBack);
    t.setting("Slide", &Rope::Slide);
    t.setting("WrongTouch", &Rope::WrongTouch);
    t.state("ropePositions", &Rope::ropePositions_);
    t.setting("speed", &Rope::speed);
    t.setting("Shock", &Rope::Shock);
    t.setting("_GameManager", &Rope::_GameManager);
    t.state("OpenHandFolder", &Rope::OpenHandFolder);
    t.state("CloseHandFolder", &Rope::CloseHandFolder);
    t.state("HandSprite", &Rope::HandSprite);
    t.setting("spriteRenderer", &Rope::spriteRenderer);
    t.setting("mat", &Rope::mat);
    t.state("ResetHandPosition", &Rope::ResetHandPosition);
    t.state("startTouchPosition", &Rope::startTouchPosition);
    t.state("endTouchPosition", &Rope::endTouchPosition);
    t.state("swipeDetected", &Rope::swipeDetected);
    t.setting("minCollisionDistance", &Rope::minCollisionDistance);
    t.setting("UseOutline", &Rope::UseOutline);
    t.setting("Wait", &Rope::Wait);
    t.state("roko", &Rope::roko);
    t.setting("ZPoint", &Rope::ZPoint);
    t.state("Difference", &Rope::Difference);
    t.state("initialPlayerPosition", &Rope::initialPlayerPosition);
    t.static_field("_instance", &Rope::_instance);
    t.operation("ShowHint", &Rope::ShowHint);
}

void Rope::Awake() {
    if (!player) {
        engine::log::error("Rope on '{}': no hand set (field 'player'); the rope stays empty",
                           game_object().path());
        return;
    }
    AddPosToRope({0, 0, 0});
}

void Rope::Start() {
    if (!_instance)
        _instance = this;
    else
        engine::destroy(game_object());  // the rest of the first frame still runs

    engine::input().set_simulate_mouse_with_touches(true);
    if (player) initialPlayerPosition = hand_position();
    set_rope_color(0);
    PlayerState = Player::Default;
    if (auto* body = game_object().get_component<engine::Rigidbody>()) body->freezePositionZ = true;
    if (platform::Device::systemMemorySize() >= kOutlineMinMemoryMb) apply_outline(0);

    engine::GameObject* holder = hand_holder();
    engine::GameObject* sprite_object = holder ? holder->child(kHandSpriteChild) : nullptr;
    HandSprite = sprite_object ? sprite_object->get_component<engine::SpriteRenderer>() : nullptr;
    if (!HandSprite)
        engine::log::error(
            "Rope on '{}': no hand sprite (a SpriteRenderer on child 0 of the hand holder, "
            "child 0 of child 0); the hand keeps no sprite of its own",
            game_object().path());
    HandLoadFromResources(OpenHandFolder, true);
}

void Rope::Update() {
    if (!player) return;  // reported at Awake

    UpdateRopePositions();
    LastSegmentGoToPlayerPos();
    DetectCollisionEnter();
    if (ropePositions_.size() > 2) DetectCollisionExits();
    if (ResetHandPosition) RetractHand();
    // Raised again in every frame the condition holds; the level handler hides this object.
    if (LevelComplete && HandAtAnchor()) start_sequence(RestartGame());

    const engine::Input& in = engine::input();
    if (in.pointer_went_down()) {
        GameStart = true;
        PlayerState = Player::Playing;
        if (!ResetHandPosition) set_hand_body_kinematic(false);
    }
    if (in.pointer_went_up() && !ResetHandPosition) set_hand_body_kinematic(true);
    update_swipe_sound();
}

// The press records the grab offset; the hand's TouchDrag, which takes the same offset at the
// same press, then moves the hand's body toward the pointer's world point minus it. The rope
// never writes the hand's position while it is dragged: a position written every frame would
// carry the hand through walls.
void Rope::OnMouseDown() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !player) return;
    Difference =
        camera->ScreenToWorldPoint(engine::Vec3(engine::input().pointer_press_position(), 0)) -
        hand_position();
}

void Rope::OnCollisionEnter(const engine::Collision& other) {
    if (other.tag == kGoalTag) {
        PlayerState = Player::ZodedHandMoving;
        ResetHandPosition = true;
        LevelComplete = true;
        set_rope_color(1);
        engine::GameObject* goal = other.game_object.get();
        if (goal)
            if (auto* box = goal->get_component<engine::BoxCollider>()) box->set_enabled(false);
        engine::GameObject* holder = hand_holder();
        if (goal && holder) goal->set_parent(holder, true);
        HandLoadFromResources(CloseHandFolder, false);
        if (engine::GameObject* lerper = holder ? holder->child(kResetTransformChild) : nullptr)
            if (auto* reset = lerper->get_component<ResetTransform>()) reset->DoLerping = true;
        if (player) {
            if (auto* drag = player->get_component<engine::TouchDrag>()) engine::destroy(*drag);
            if (auto* body = player->get_component<engine::Rigidbody>()) engine::destroy(*body);
        }
        if (MainMenu::Sound && SlideBack) SlideBack->Play();
    }
    // A hazard met after the grab (even in the same frame) changes nothing.
    if (other.tag == kHazardTag && !ResetHandPosition) {
        vibrate_if_enabled();
        PlayerState = Player::Failed;
        LevelFail = true;
        loss_point_ = hand_edge_toward(other.game_object.get());
        if (_LevelHandler) _LevelHandler->Level_Failed();
        if (MainMenu::Sound && WrongTouch) WrongTouch->Play();
    }
}

void Rope::OnCollisionExit(const engine::Collision& other) {
    if (other.tag != kGoalTag) return;
    engine::log::info("Level_Complete");
    LevelComplete = true;
    set_rope_color(0);
}

void Rope::ShowHint() {
    if (platform::Device::systemMemorySize() >= kOutlineMinMemoryMb) apply_outline(1);
}

void Rope::HandLoadFromResources(std::string FolderName, bool Flip) {
    engine::SpriteRef sprite = hand_sprite(FolderName, keys::ShopSelectedItemId.get());
    if (!sprite || !HandSprite) return;  // the hand keeps the sprite it has
    HandSprite->set_sprite(std::move(sprite));
    if (Flip) {
        HandSprite->flipX = false;
        HandSprite->flipY = false;
    }
}

engine::SpriteRef Rope::hand_sprite(const std::string& folder, const std::string& id) {
    if (engine::SpriteRef sprite = engine::Resources::LoadSprite(folder + id)) return sprite;
    // A hand with only an open picture keeps it when the goal is grabbed; a hand with none at
    // all (a store from another catalogue, or edited) is shown as the default hand.
    if (id == kDefaultHandId || engine::Resources::LoadSprite(OpenHandFolder + id) ||
        engine::Resources::LoadSprite(CloseHandFolder + id))
        return nullptr;
    if (!hand_fallback_logged_) {
        hand_fallback_logged_ = true;
        engine::log::error(
            "Hand \"{}\" has no sprites in \"{}\" or \"{}\"; the rope shows hand \"{}\"", id,
            OpenHandFolder, CloseHandFolder, kDefaultHandId);
    }
    return engine::Resources::LoadSprite(folder + kDefaultHandId);
}

engine::Sequence Rope::RestartGame() {
    if (_LevelHandler) _LevelHandler->Level_Complete();
    co_return;
}

void Rope::PlaySwipeSound() {
    if (Slide && !Slide->isPlaying() && !ResetHandPosition && MainMenu::Sound) Slide->Play();
}

void Rope::update_swipe_sound() {
    const engine::Input& in = engine::input();
    if (in.touch_count() == 0) return;
    const engine::Touch& touch = in.touch(0);
    switch (touch.phase) {
        case engine::TouchPhase::began:
            swipeDetected = false;
            startTouchPosition = touch.position;
            break;
        case engine::TouchPhase::moved:
            endTouchPosition = touch.position;
            if ((endTouchPosition - startTouchPosition).length() > kSwipeSoundPixels &&
                !swipeDetected) {
                PlaySwipeSound();
                swipeDetected = true;  // one try per touch, whether or not it sounded
            }
            break;
        case engine::TouchPhase::ended:
            swipeDetected = false;
            break;
        case engine::TouchPhase::stationary:
        case engine::TouchPhase::cancelled:
            break;
    }
}

engine::Vec3 Rope::hand_position() const {
    return player->transform().position();
}

engine::Vec3 Rope::hand_edge_toward(const engine::GameObject* other) const {
    const engine::Vec3 centre = hand_position();
    if (!other) return centre;
    const engine::Vec3 to = other->transform().position() - centre;
    engine::Vec3 half{0.5f, 0.5f, 0.0f};
    if (const auto* box = player->get_component<engine::BoxCollider>()) {
        const engine::Vec3 scale = player->transform().lossy_scale();
        half = {std::fabs(box->size.x * scale.x) / 2, std::fabs(box->size.y * scale.y) / 2, 0};
    }
    // The ray from the centre leaves the box through the nearer of its two slab faces; a
    // hazard centre inside the box is the touching point itself.
    float t = 1.0f;
    if (std::fabs(to.x) > 1e-6f) t = std::min(t, half.x / std::fabs(to.x));
    if (std::fabs(to.y) > 1e-6f) t = std::min(t, half.y / std::fabs(to.y));
    return {centre.x + to.x * t, centre.y + to.y * t, centre.z};
}

void Rope::set_hand_position(engine::Vec3 position) {
    player->transform().set_position(position);
}

engine::GameObject* Rope::hand_holder() const {
    engine::GameObject* first = game_object().child(0);
    return first ? first->child(0) : nullptr;
}

void Rope::set_rope_color(std::size_t index) {
    const engine::MaterialRef material = named_material(_LineRendererMaterial);
    if (material && index < ChangeRopeColor.size()) material->color = ChangeRopeColor[index];
}

void Rope::set_hand_body_kinematic(bool kinematic) {
    if (!player) return;
    if (auto* body = player->get_component<engine::Rigidbody>()) body->SetKinematic(kinematic);
}

void Rope::apply_outline(int enabled) {
    const engine::MaterialRef material = named_material(mat);
    if (!material) return;
    if (spriteRenderer) spriteRenderer->set_material(material);
    material->SetInt(kOutlineProperty, enabled);
}

void Rope::vibrate_if_enabled() {
    if (MainMenu::Vibration) platform::Vibration::Vibrate();
}

}  // namespace game
