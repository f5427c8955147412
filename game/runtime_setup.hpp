#pragma once
// The one set-up of a game runtime, for the program, the level solver, the benchmarks and the
// tests: every component type, the content folder's settings and scenes, the engine's modules,
// analytics and the outside services. A service added later is installed here, once, for all.
#include <optional>
#include <string>

#include "engine/setup.hpp"
#include "platform/services.hpp"

namespace engine {
class Runtime;
}

namespace game {

struct RuntimeOptions {
    engine::EngineOptions engine;
    /// The content folder: its layers and materials, its build order and the scene loader.
    /// Empty: the caller gives the scenes (tests that build them in code).
    std::string content_dir;
    /// Analytics events appended as JSON lines; kept in memory when absent.
    std::optional<std::string> events_out;
    /// The outside services (remote configuration, consent, online services); none when absent.
    /// They keep their tables in the runtime's preference store, which must be set first.
    std::optional<platform::ServiceOptions> services;
};

/// Registers every engine and game component type; again changes nothing.
void register_all_components();

/// Sets `rt` up for `options.engine.purpose`. False with one clear line in `error`.
bool setup_runtime(engine::Runtime& rt, const RuntimeOptions& options, std::string& error);

}  // namespace game
