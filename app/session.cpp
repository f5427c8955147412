#include "session.hpp"

#include <cstdio>

namespace app {

int run_session(const Options&) {
    std::fprintf(stderr, "grabline: nothing to run yet\n");
    return 1;
}

}  // namespace app
