/*
 * Handles a store on disk as a main file plus its SQLite companions. A new store is built under a
 * name that carries the process id, synced, and then renamed into place without replacing one that
 * got there first. An unreadable store is renamed aside with its companions, all under one new
 * stem. Results come back as return values; `error` may be null wherever it is taken, but
 * `moved_to` must point to a string.
 */
#include "store/store_files.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "backends/host.hpp"

namespace engine::store {
namespace {

namespace fs = std::filesystem;

// Companions first: if a rename fails, the main file has not moved without its journal.
constexpr std::array<const char*, 4> kCompanionSuffixes = {"-shm", "-wal", "-journal", ""};
// Shared by building_name and remove_abandoned_building_files: the cleanup recognises leftovers
// only by the exact text the builder used.
constexpr const char* kBuildingInfix = ".creating-";

// The empty suffix makes `base` itself count too. A path that cannot be examined counts as
// missing.
bool any_exists(const std::string& base) {
    std::error_code ignored;
    for (const char* suffix : kCompanionSuffixes) {
        if (fs::exists(base + suffix, ignored)) return true;
    }
    return false;
}

// A bare file name has an empty parent path, which neither access nor a directory listing can use,
// so it becomes ".".
std::string folder_of(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Signal 0 delivers nothing and only checks that the process exists; EPERM means it exists but
// belongs to another user. `pid` must be positive, since zero and negative values address process
// groups.
bool process_alive(pid_t pid) {
    return kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

bool make_parent_folder(const std::string& path, std::string* error) {
    const fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) return true;
    std::error_code failure;
    fs::create_directories(folder, failure);
    // An error matters only if the folder is still not there afterwards.
    if (failure && !fs::is_directory(folder)) {
        if (error) {
            *error = fmt::format("cannot create the folder {} for {}: {}", folder.string(), path,
                                 failure.message());
        }
        return false;
    }
    return true;
}

std::string write_problem(const std::string& path) {
    const std::string folder = folder_of(path);
    // Creating files in a folder needs write permission on it as well as search permission.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return fmt::format(
            "its folder {} is not writable ({}); the store keeps its -wal and -shm files there",
            folder, std::strerror(errno));
    }
    // A file that does not exist yet is no problem, because the folder check above already covers
    // creating it.
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) {
        return fmt::format("the file is not writable ({}), in the folder {}", std::strerror(errno),
                           folder);
    }
    return {};
}

bool companions_exist(const std::string& path) {
    std::error_code ignored;
    for (const char* suffix : kCompanionSuffixes) {
        // Skips the empty suffix, which would test the store itself.
        if (*suffix && fs::exists(path + suffix, ignored)) return true;
    }
    return false;
}

// With process id 4321, "a.db" gives "a.db.creating-4321". Repeated calls in one process give the
// same name, so it can build only one store per path at a time.
std::string building_name(const std::string& path) {
    return fmt::format("{}{}{}", path, kBuildingInfix, getpid());
}

void remove_abandoned_building_files(const std::string& path) {
    const fs::path store(path);
    const std::string prefix = store.filename().string() + kBuildingInfix;
    std::error_code failure;
    // A folder that cannot be opened gives an empty loop.
    for (const auto& item : fs::directory_iterator(folder_of(path), failure)) {
        const std::string name = item.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const char* digits = name.c_str() + prefix.size();
        pid_t pid = 0;
        // Parsing stops at the first non-digit, so "a.db.creating-4321-wal" also yields 4321 and a
        // dead builder's companions are removed along with its main file.
        const auto [end, parsed] = std::from_chars(digits, name.c_str() + name.size(), pid);
        // A name of a live process is that process's store in the making.
        if (parsed != std::errc() || pid <= 0 || process_alive(pid)) continue;
        std::error_code ignored;
        fs::remove(item.path(), ignored);
    }
}

bool sync_file(const std::string& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    const bool synced = fd >= 0 && fdatasync(fd) == 0;
    // Saved before close, which may overwrite errno. If open failed, fdatasync was not called and
    // this is still open's error.
    const int failure = errno;
    if (fd >= 0) close(fd);
    if (!synced && error) {
        *error = fmt::format("cannot write {} to the disk: {}", path, std::strerror(failure));
    }
    return synced;
}

Placed rename_unless_exists(const std::string& from, const std::string& to, std::string* error) {
    if (host::rename_noreplace(from.c_str(), to.c_str()) == 0) {
        return Placed::Renamed;
    }
    if (errno == EEXIST) return Placed::TargetExists;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without RENAME_NOREPLACE: a hard link never replaces either.
        if (link(from.c_str(), to.c_str()) == 0) {
            // Both names refer to the same file now, so dropping the old one completes the move.
            unlink(from.c_str());
            return Placed::Renamed;
        }
        if (errno == EEXIST) return Placed::TargetExists;
    }
    // errno comes from link if that was tried, otherwise from the rename.
    if (error) *error = fmt::format("cannot rename {} to {}: {}", from, to, std::strerror(errno));
    return Placed::Failed;
}

namespace {

// Stops at the first failed rename: files already moved stay moved and `moved_to` is left
// untouched. Files that do not exist are skipped, so having nothing to move is still a success.
bool move_files_aside(const std::string& path, bool with_store, std::string* moved_to,
                      std::string* error) {
    const std::string stamp = fmt::format("{}.corrupt-{}", path, std::time(nullptr));
    std::string target = stamp;
    // All four names must be free, because SQLite finds companions by the main file's name. If
    // "a.db.corrupt-100-wal" exists, the whole set goes to "a.db.corrupt-100-2".
    for (int n = 2; any_exists(target); ++n) target = fmt::format("{}-{}", stamp, n);

    std::error_code ignored;
    for (const char* suffix : kCompanionSuffixes) {
        if (!with_store && !*suffix) continue;
        const std::string from = path + suffix;
        if (!fs::exists(from, ignored)) continue;
        std::error_code failure;
        fs::rename(from, target + suffix, failure);
        if (failure) {
            if (error) {
                *error = fmt::format("cannot rename {} to {}: {}", from, target + suffix,
                                     failure.message());
            }
            return false;
        }
    }
    *moved_to = target;
    return true;
}

}  // namespace

bool move_aside(const std::string& path, std::string* moved_to, std::string* error) {
    return move_files_aside(path, true, moved_to, error);
}

// `moved_to` is then only the stem of the moved companions; no main file is put under it.
bool move_companions_aside(const std::string& path, std::string* moved_to, std::string* error) {
    return move_files_aside(path, false, moved_to, error);
}

}  // namespace engine::store
