#pragma once
// Where a scene load in the background reads its file. Natively a worker thread does it while
// frames go on; the browser build has no threads, so there it reads at once (the load is still
// ready on a later frame, as the scene manager promises).
#include <functional>
#include <future>

#include "engine/core/scene_manager.hpp"

namespace engine {

std::shared_future<SceneSource> read_in_background(std::function<SceneSource()> read);

}  // namespace engine
