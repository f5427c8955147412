#include "store/folder_sync.hpp"

namespace engine::store {
namespace {

FolderSyncHook& current_hook() {
    static FolderSyncHook hook = platform_folder_sync_hook();
    return hook;
}

FolderCopyProbe& current_probe() {
    static FolderCopyProbe probe = platform_folder_copy_probe();
    return probe;
}

}  // namespace

bool folder_copy_running() {
    const FolderCopyProbe& probe = current_probe();
    return probe && probe();
}

FolderCopyProbe set_folder_copy_probe(FolderCopyProbe probe) {
    FolderCopyProbe previous = std::move(current_probe());
    current_probe() = std::move(probe);
    return previous;
}

void folder_changed() {
    if (const FolderSyncHook& hook = current_hook()) hook();
}

FolderSyncHook set_folder_sync_hook(FolderSyncHook hook) {
    FolderSyncHook previous = std::move(current_hook());
    current_hook() = std::move(hook);
    return previous;
}

}  // namespace engine::store
