#pragma once
#include "options.hpp"

namespace app {

/// Sets the engine up from the options, runs the loop until the frames are done or the window
/// closes, saves the store and writes the state. Returns the process's exit status.
int run_session(const Options& options);

}  // namespace app
