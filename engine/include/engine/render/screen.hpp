#pragma once
// The size of the game's screen in pixels: the 9:16 viewport inside the window, or the
// --window size in a headless run, so conversions are the same with and without a window.

namespace engine {

class Screen {
  public:
    static int width();
    static int height();
    /// Set by the app from the window's viewport (and on every resize).
    static void set_size(int width, int height);
};

}  // namespace engine
