#include "store/folder_sync.hpp"

#include <utility>
#include <vector>

namespace engine::store {
namespace {

struct Listeners {
    int next_id = 1;
    std::vector<std::pair<int, CopyEndedListener>> entries;
};

Listeners& listeners() {
    static Listeners all;
    return all;
}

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

int add_copy_ended_listener(CopyEndedListener listener) {
    Listeners& all = listeners();
    all.entries.emplace_back(all.next_id, std::move(listener));
    return all.next_id++;
}

void remove_copy_ended_listener(int id) {
    auto& entries = listeners().entries;
    std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
}

void folder_copy_ended() {
    // A listener's commit may ask for a copy (and so start one) but never adds or removes a
    // listener; a copy of the list keeps this safe all the same.
    const auto entries = listeners().entries;
    for (const auto& entry : entries) entry.second();
}

}  // namespace engine::store
