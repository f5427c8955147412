// On the web the store's folder is an in-memory file system that the page (web/pre.js) mounts on
// IndexedDB and fills from it before main runs. Each change is copied back with FS.syncfs, one
// copy at a time, so a reload finds the store as the last finished copy left it.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "store/folder_sync.hpp"
#include "store/sync_queue.hpp"

namespace {

char sync_error[512];  // filled by the page when a copy fails

}  // namespace

// The copy's ending, called from JavaScript. `failed` with the reason in sync_error.
extern "C" EMSCRIPTEN_KEEPALIVE void grabline_store_sync_finished(int failed);

// clang-format off
EM_JS(void, grabline_start_store_sync, (char* error, int error_size), {
    var report = function(err) {
        var finished = Module['_grabline_store_sync_finished'];
        if (err) {
            var reason = (err && err.name && err.message) ? err.name + ': ' + err.message
                       : (err && err.errno !== undefined) ? 'file system error ' + err.errno
                       : String(err);
            stringToUTF8(reason, error, error_size);
        }
        finished(err ? 1 : 0);
    };
    try {
        FS.syncfs(false, report);
    } catch (e) {
        report(e || 'FS.syncfs threw');
    }
});
// clang-format on

namespace engine::store {
namespace {

SyncQueue& indexed_db_queue() {
    static SyncQueue queue(
        "IndexedDB", [] { grabline_start_store_sync(sync_error, sizeof sync_error); },
        [] { folder_copy_ended(); });
    return queue;
}

}  // namespace

FolderSyncHook platform_folder_sync_hook() {
    return [] { indexed_db_queue().request(); };
}

FolderCopyProbe platform_folder_copy_probe() {
    return [] { return indexed_db_queue().running(); };
}

}  // namespace engine::store

extern "C" void grabline_store_sync_finished(int failed) {
    engine::store::indexed_db_queue().finished(failed ? std::string(sync_error) : std::string());
    sync_error[0] = '\0';
}
#endif
