#include "core/background_read.hpp"

namespace engine {

// Without threads a std::async(std::launch::async) waits forever on its get(): read here.
std::shared_future<SceneSource> read_in_background(std::function<SceneSource()> read) {
    std::promise<SceneSource> done;
    done.set_value(read());
    return done.get_future().share();
}

}  // namespace engine
