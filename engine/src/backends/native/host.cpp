/*
 * Answers the host questions for Linux, whose kernel can refuse an existing rename target
 * atomically.
 */
#include "backends/host.hpp"

#include <fcntl.h>
#include <stdio.h>

namespace engine::host {

bool window_needs_accelerated_renderer() {
    return false;
}

int rename_noreplace(const char* from, const char* to) {
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

}  // namespace engine::host
