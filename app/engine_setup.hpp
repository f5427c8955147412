#pragma once
// Brings a run up from the command line through the one game set-up (game/runtime_setup.hpp),
// then the screen's safe area; paces the frames and takes the screenshot the options ask for.
#include <chrono>
#include <optional>
#include <string>

#include "options.hpp"

namespace engine {
class Runtime;
}

namespace app {

class EngineSetup {
  public:
    EngineSetup(engine::Runtime& rt, const Options& options) : rt_(rt), options_(options) {}

    /// Opens the output and installs the modules. False with one clear line in `error`.
    bool start(std::string& error);
    /// A headless run of `frames` frames: its screenshot (of --at-frame, or of the last frame)
    /// is the only frame it draws.
    void set_headless_run_length(long long frames);
    /// Called before frame `frame` (1-based) runs: applies the game's display wishes (the screen
    /// kept awake) when they changed, and whether this frame is drawn.
    void before_frame(long long frame);
    /// How long a frame of the window's loop lasts: the game's target frame rate, or 60 a second
    /// when it asks for none.
    std::chrono::microseconds frame_budget() const;
    /// Called after frame `frame` ran: takes the screenshot of --at-frame.
    void after_frame(long long frame);
    /// At the end of the run: takes the screenshot of the last frame when no --at-frame.
    /// False with the reason when the screenshot could not be written.
    bool finish(long long frames_run, std::string& error);

  private:
    engine::Runtime& rt_;
    const Options& options_;
    bool screenshot_taken_ = false;
    std::optional<long long> drawn_frame_;  // headless: the one frame drawn
    long long last_drawn_ = 0;
    std::optional<bool> screen_awake_applied_;
    std::string screenshot_error_;
};

}  // namespace app
