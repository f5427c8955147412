#pragma once
// Hands an address to the system to open in the browser or the store app.
#include <string>

namespace engine {

/// In a run with a window: SDL_OpenURL (no shell is started); false with an error line naming
/// the address when the system refuses it. In a run without a window: logs
/// "open url: <address>" at info level and returns true. Callers check the address first.
bool open_url(const std::string& url);

}  // namespace engine
