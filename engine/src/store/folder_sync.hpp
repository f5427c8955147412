#pragma once
// Where the store's folder lives in memory only (a web page's file system goes with the page),
// every change to its files is followed by a copy of the folder to lasting storage. Natively
// the files are on the disk already and nothing more happens.
#include <functional>

namespace engine::store {

// Called after every commit to the store's file (the game's values, a service's table) and
// after a store was opened, created or set aside.
void folder_changed();

// What folder_changed() runs: by default nothing natively, a queued copy to IndexedDB on the
// web. Tests put a probe here. Returns the hook it replaces.
using FolderSyncHook = std::function<void()>;
FolderSyncHook set_folder_sync_hook(FolderSyncHook hook);

// This platform's own hook (empty when there is nothing to do).
FolderSyncHook platform_folder_sync_hook();

// Whether a copy of the folder is running now (never natively). A copy lists the changed files
// first and reads them a moment later, so the store holds its commits back until it has ended:
// until then a commit would live in memory only anyway. Tests put a probe here.
bool folder_copy_running();
using FolderCopyProbe = std::function<bool()>;
FolderCopyProbe set_folder_copy_probe(FolderCopyProbe probe);
FolderCopyProbe platform_folder_copy_probe();

}  // namespace engine::store
