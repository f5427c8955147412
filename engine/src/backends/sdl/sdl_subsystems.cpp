/*
 * Passes SDL subsystem starts and stops through one shared mutex.
 */
#include "backends/sdl/sdl_subsystems.hpp"

#include <mutex>

namespace engine {
namespace {

std::mutex& subsystems_mutex() {
    // Built on the first call; C++ lets only one thread build it.
    static std::mutex mutex;
    return mutex;
}

}  // namespace

int init_sdl_subsystem(Uint32 flags) {
    std::lock_guard lock(subsystems_mutex());
    return SDL_InitSubSystem(flags);
}

void quit_sdl_subsystem(Uint32 flags) {
    std::lock_guard lock(subsystems_mutex());
    SDL_QuitSubSystem(flags);
}

}  // namespace engine
