// Natively a commit is on the disk when it returns: there is nothing to copy.
#ifndef __EMSCRIPTEN__
#include "store/folder_sync.hpp"

namespace engine::store {

FolderSyncHook platform_folder_sync_hook() {
    return {};
}

FolderCopyProbe platform_folder_copy_probe() {
    return {};
}

}  // namespace engine::store
#endif
