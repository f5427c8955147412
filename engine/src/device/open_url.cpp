#include "engine/device/open_url.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"

namespace engine {

bool open_url(const std::string& url) {
    // A window run has SDL's video started; without it there is no desktop to hand the
    // address to, and the line stands in for the browser.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        log::info("open url: {}", url);
        return true;
    }
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::error("cannot open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
#else
    log::error("cannot open {}: this SDL has no SDL_OpenURL (2.0.14 or later needed)", url);
    return false;
#endif
}

}  // namespace engine
