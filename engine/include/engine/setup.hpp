#pragma once
// The one place where a runtime's engine modules come up: every engine component type is
// registered and the modules are installed in the order they depend on each other, for what
// the runtime is for. The game's own set-up (game/runtime_setup.hpp) builds on it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/device/device_info.hpp"

namespace engine {

class Runtime;

/// What a runtime is for.
enum class RunPurpose {
    /// The game in a window: a real display and sound device.
    Window,
    /// No window (the program's headless runs, the level solver, benchmarks); frames are drawn
    /// off-screen only when `offscreen` asks for it.
    Headless,
    /// An in-process test: no display at all (the test sets engine::Screen's size itself), no
    /// sound device; every other module as in a real run.
    Test,
};

struct EngineOptions {
    RunPurpose purpose = RunPurpose::Test;
    /// Headless only: draw frames off-screen (for screenshots).
    bool offscreen = false;
    int window_width = 540;
    int window_height = 960;
    bool accelerated = false;
    DeviceOverrides device;
    /// The calendar at start, seconds since the epoch; the system clock when absent.
    std::optional<std::int64_t> now;
};

/// Registers every engine component type (cameras, renderers, bodies, sources, ...); once per
/// process is enough, again changes nothing.
void register_engine_components();

/// Registers the engine's types and installs display, device, sound, interface (which takes
/// its presses before world picking), physics and the calendar on `rt`. False with one clear
/// line in `error` (no display, say).
bool setup_engine(Runtime& rt, const EngineOptions& options, std::string& error);

}  // namespace engine
