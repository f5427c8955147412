#include "backends/host.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>

namespace engine::host {

bool window_needs_accelerated_renderer() {
    return false;
}

int rename_noreplace(const char* from, const char* to) {
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

bool has_threads() {
    return true;
}

void name_this_thread(const char* name) {
    pthread_setname_np(pthread_self(), name);
}

}  // namespace engine::host
