/*
 * Runs each read on its own thread; the last future's destructor waits.
 */
#include "core/background_read.hpp"

namespace engine {

std::shared_future<SceneSource> read_in_background(std::function<SceneSource()> read) {
    return std::async(std::launch::async, std::move(read)).share();
}

}  // namespace engine
