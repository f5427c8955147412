#pragma once
// Keeps a canvas's child "SafeArea" inside the part of the screen free of notches and rounded
// corners, by anchoring it to the safe area as fractions of the canvas. Every live helper
// shares one record of the last seen screen; only the first one created polls the screen, once
// a frame, and a change of the safe area makes every helper re-apply it.
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"
#include "platform/screen_info.hpp"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class CanvasHelper : public engine::Component {
  public:
    /// Live helpers in the order they were created; the first one polls.
    static inline std::vector<engine::Ref<CanvasHelper>> helpers;
    /// Listeners told when the screen's orientation or resolution changes.
    static inline std::vector<std::function<void()>> OnResolutionOrOrientationChanged;
    static inline bool screenChangeVarsInitialized = false;
    static inline platform::ScreenOrientation lastOrientation =
        platform::ScreenOrientation::Portrait;
    /// Width and height in pixels.
    static inline engine::Vec2 lastResolution{0, 0};
    /// x, y, width, height in pixels.
    static inline engine::Rect lastSafeArea{0, 0, 0, 0};

    /// The canvas on this object.
    engine::Ref<engine::Canvas> canvas;
    /// The direct child "SafeArea", when it has a RectTransform.
    engine::Ref<engine::RectTransform> safeAreaTransform;

    static void describe(engine::TypeBuilder<CanvasHelper>& t);

    /// Joins the helpers, finds its canvas and safe-area child, and applies the safe area.
    void Awake() override;
    /// The first helper's poll of the screen.
    void Update() override;
    /// Leaves the helpers; the next one polls.
    void OnDestroy() override;

    /// Anchors safeAreaTransform to the current safe area.
    void ApplySafeArea();

    static void OrientationChanged();
    static void SafeAreaChanged();
    static void ResolutionChanged();

    /// Forgets every helper, listener and record (tests).
    static void reset_shared_state();

  private:
    static void raise_screen_changed();
    static void drop_destroyed_helpers();
};

}  // namespace game

template <>
struct engine::EnumNames<platform::ScreenOrientation> {
    static constexpr std::pair<platform::ScreenOrientation, const char*> values[] = {
        {platform::ScreenOrientation::Portrait, "Portrait"},
        {platform::ScreenOrientation::Landscape, "Landscape"},
    };
};
