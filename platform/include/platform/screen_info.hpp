#pragma once
// What the game may ask about the screen: its size in pixels, its orientation, the part of it
// free of notches and rounded corners, and whether this is a phone-like device. The app sets
// the safe area (--safe-area X,Y,W,H) and the mobile flag (--mobile); tests set them directly.
#include "engine/math/vec.hpp"

namespace platform {

enum class ScreenOrientation { Portrait, Landscape };

class ScreenInfo {
  public:
    /// The game screen in pixels (engine::Screen).
    static int width();
    static int height();
    /// Portrait when the screen is at least as tall as it is wide.
    static ScreenOrientation orientation();

    /// In pixels, origin bottom-left; the whole screen unless set.
    static engine::Rect safe_area();
    /// A rectangle with a negative or zero size is refused with an error line naming it.
    static void set_safe_area(engine::Rect area);
    /// Back to the whole screen.
    static void clear_safe_area();

    /// False unless set.
    static bool is_mobile();
    static void set_mobile(bool mobile);
};

const char* orientation_name(ScreenOrientation orientation);

}  // namespace platform
