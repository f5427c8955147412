/*
 * Anchors a canvas's child to the safe area and watches the screen through static state that the
 * helpers share. Awake joins the list, finds the canvas and the child and applies the area once.
 * From then on the front helper's Update compares the screen with the stored record and calls the
 * handler for what changed. Each handler stores the new value before it notifies, so one change is
 * not reported again on the next frame.
 */
#include "frontend/canvas_helper.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

namespace {

engine::Vec2 screen_resolution() {
    return {static_cast<float>(platform::ScreenInfo::width()),
            static_cast<float>(platform::ScreenInfo::height())};
}

}  // namespace

void CanvasHelper::describe(engine::TypeBuilder<CanvasHelper>& t) {
    // Both are found on Awake, never read from the scene.
    t.state("canvas", &CanvasHelper::canvas);
    t.state("safeAreaTransform", &CanvasHelper::safeAreaTransform);
    t.static_field("helpers", &CanvasHelper::helpers);
    // A notification is shown by the number of its listeners.
    t.static_field("OnResolutionOrOrientationChanged",
                   [] { return static_cast<int>(OnResolutionOrOrientationChanged.size()); });
    t.static_field("screenChangeVarsInitialized", &CanvasHelper::screenChangeVarsInitialized);
    t.static_field("lastOrientation", &CanvasHelper::lastOrientation);
    t.static_field("lastResolution", &CanvasHelper::lastResolution);
    t.static_field("lastSafeArea", &CanvasHelper::lastSafeArea);
}

void CanvasHelper::Awake() {
    drop_destroyed_helpers();
    const engine::Ref<CanvasHelper> self(this);
    // The search keeps a repeated Awake from listing the same helper twice.
    if (std::find(helpers.begin(), helpers.end(), self) == helpers.end()) helpers.push_back(self);

    canvas = game_object().get_component<engine::Canvas>();
    safeAreaTransform.reset();
    if (const engine::GameObject* child = game_object().find_child("SafeArea"))
        safeAreaTransform = engine::RectTransform::of(*child);

    // Only the first helper fills the record. If a later one overwrote it, a change not yet polled
    // would be lost for the others.
    if (!screenChangeVarsInitialized) {
        lastOrientation = platform::ScreenInfo::orientation();
        lastResolution = screen_resolution();
        lastSafeArea = platform::ScreenInfo::safe_area();
        screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void CanvasHelper::Update() {
    // Destroyed entries go first; one left at the front would match no live helper, and polling
    // would stop.
    drop_destroyed_helpers();
    if (helpers.empty() || helpers.front().get() != this) return;

    // Orientation is handled before resolution because its handler stores both. A turn from
    // 1080x1920 to 1920x1080 therefore tells the listeners once, as the resolution test below then
    // finds no difference.
    if (platform::ScreenInfo::is_mobile() && platform::ScreenInfo::orientation() != lastOrientation)
        OrientationChanged();
    if (platform::ScreenInfo::safe_area() != lastSafeArea) SafeAreaChanged();
    const engine::Vec2 resolution = screen_resolution();
    if (resolution.x != lastResolution.x || resolution.y != lastResolution.y) ResolutionChanged();
}

void CanvasHelper::OnDestroy() {
    helpers.erase(std::remove_if(helpers.begin(), helpers.end(),
                                 [this](const auto& h) { return !h || h.get() == this; }),
                  helpers.end());
}

void CanvasHelper::ApplySafeArea() {
    if (!safeAreaTransform) return;
    const engine::Rect area = platform::ScreenInfo::safe_area();
    // The canvas's rectangle in pixels; without a canvas here, the screen it would cover.
    engine::Vec2 pixels = screen_resolution();
    // The canvas rectangle times its scale gives pixels, the unit of the safe area. For example,
    // 540x960 at scale 2 is 1080x1920; a safe area at y 96 with height 1728 then gives anchors
    // from 0.05 to 0.95 vertically.
    if (canvas) {
        const engine::Rect rect = engine::canvas_rect_of(*canvas);
        pixels = {rect.w * canvas->scale(), rect.h * canvas->scale()};
    }
    // A canvas without size would mean dividing by zero, so the anchors keep their values.
    if (pixels.x <= 0 || pixels.y <= 0) return;
    safeAreaTransform->anchorMin = {area.x / pixels.x, area.y / pixels.y};
    safeAreaTransform->anchorMax = {(area.x + area.w) / pixels.x, (area.y + area.h) / pixels.y};
}

void CanvasHelper::OrientationChanged() {
    lastOrientation = platform::ScreenInfo::orientation();
    lastResolution = screen_resolution();
    raise_screen_changed();
}

void CanvasHelper::SafeAreaChanged() {
    lastSafeArea = platform::ScreenInfo::safe_area();
    // A copy: a helper's re-apply must not be disturbed by the list changing under it.
    const auto live = helpers;
    for (const auto& helper : live)
        if (helper) helper->ApplySafeArea();
}

void CanvasHelper::ResolutionChanged() {
    lastResolution = screen_resolution();
    raise_screen_changed();
}

void CanvasHelper::raise_screen_changed() {
    // Iterating over a copy lets a listener add or remove listeners; the change counts from the
    // next notification.
    const auto listeners = OnResolutionOrOrientationChanged;
    for (const auto& listener : listeners)
        if (listener) listener();
}

void CanvasHelper::drop_destroyed_helpers() {
    helpers.erase(std::remove_if(helpers.begin(), helpers.end(), [](const auto& h) { return !h; }),
                  helpers.end());
}

void CanvasHelper::reset_shared_state() {
    helpers.clear();
    OnResolutionOrOrientationChanged.clear();
    // With the flag cleared, the next Awake reads the record from the screen again.
    screenChangeVarsInitialized = false;
    lastOrientation = platform::ScreenOrientation::Portrait;
    lastResolution = {0, 0};
    lastSafeArea = {0, 0, 0, 0};
}

}  // namespace game
