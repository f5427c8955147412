#pragma once
// The program's output: a window (resizable, 9:16 letterboxed, F11 fullscreen, closing it asks
// the loop to quit) or an off-screen surface for headless screenshots. Installs the frame's
// input phase (window events -> Input) and render phase (every camera-visible renderer of the
// running scenes, then the canvases).
#include <optional>
#include <string>

#include "engine/math/vec.hpp"

namespace engine {

class Runtime;

struct DisplayOptions {
    /// No window: draws off-screen only when `offscreen` is set (for screenshots).
    bool headless = false;
    bool offscreen = false;
    int width = 540;
    int height = 960;
    /// GPU renderer (far more memory under Xvfb); the software renderer otherwise.
    bool accelerated = false;
    std::string title = "Grabline";
};

/// Opens the output. False with one clear line in `error` (no display: how to run instead).
bool install_display(Runtime& rt, const DisplayOptions& options, std::string& error);
/// Writes the last drawn frame as PNG. False with the reason when there is nothing drawn.
bool save_screenshot(Runtime& rt, const std::string& path, std::string& error);
/// Whether the render phase draws the frames that follow (it does unless told otherwise). A
/// headless screenshot draws only the frame it keeps; the game runs the same either way.
void set_frame_drawing(Runtime& rt, bool draw);
/// Draws the current state into the output now, as the render phase would (for a screenshot of
/// a run that ended before the frame meant to be drawn). False without an output.
bool draw_frame_now(Runtime& rt);
void register_render_components();
/// Whether the screen may dim and sleep while the game runs (a window's screen saver). Nothing
/// to do without a window. True when the wish could be applied.
bool keep_screen_awake(Runtime& rt, bool awake);
/// Where the game's 9:16 screen sits in the window (or in the asked-for size of a headless
/// run): window pixels, origin bottom-left. Empty before install_display.
Rect game_viewport_in_window(const Runtime& rt);

}  // namespace engine
