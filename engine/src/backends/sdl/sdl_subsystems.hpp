#pragma once
// SDL_InitSubSystem and SDL_QuitSubSystem keep counts that two threads must not change at once,
// and the sound device starts on a thread of its own while the game thread may start or stop
// others (the window at exit, haptics on the first vibration): every call goes through here.
#include <SDL.h>

namespace engine {

/// SDL_InitSubSystem, one call at a time.
int init_sdl_subsystem(Uint32 flags);
/// SDL_QuitSubSystem, one call at a time.
void quit_sdl_subsystem(Uint32 flags);

}  // namespace engine
