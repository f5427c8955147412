#include "backends/host.hpp"

#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace engine::host {

bool window_needs_accelerated_renderer() {
    return true;
}

// The page is the only process that sees its files: nothing can come between the look and the
// rename.
int rename_noreplace(const char* from, const char* to) {
    if (access(to, F_OK) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from, to);
}

}  // namespace engine::host
