#include "store/folder_sync.hpp"

namespace engine::store {
namespace {

FolderSyncHook& current_hook() {
    static FolderSyncHook hook = platform_folder_sync_hook();
    return hook;
}

}  // namespace

void folder_changed() {
    if (const FolderSyncHook& hook = current_hook()) hook();
}

FolderSyncHook set_folder_sync_hook(FolderSyncHook hook) {
    FolderSyncHook previous = std::move(current_hook());
    current_hook() = std::move(hook);
    return previous;
}

}  // namespace engine::store
