#pragma once
// Checks of the files a run writes, made before anything is written: an output that would land
// on the preference store, on a folder, or in a folder that does not exist is refused at start
// instead of losing the store or the run's output at the end.
#include <string>

#include "options.hpp"

namespace app {

/// Empty when every output named on the command line can be written; else why one cannot.
std::string output_problem(const Options& options, const std::string& store_path);

}  // namespace app
