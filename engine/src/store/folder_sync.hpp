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

// A store that held its commits back during a copy commits them when the copy ends, through
// these listeners, before a copy queued behind it starts: a browser gives a hidden tab or a
// locked phone no frames, so waiting for the next frame's flush could leave a won level in
// memory only until the tab is gone. folder_copy_ended() runs them (the web's copy calls it).
using CopyEndedListener = std::function<void()>;
int add_copy_ended_listener(CopyEndedListener listener);
void remove_copy_ended_listener(int id);
void folder_copy_ended();

}  // namespace engine::store
