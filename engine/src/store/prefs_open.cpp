// Finding, checking and, when it cannot be read, replacing the store file.
#include <fmt/format.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "store/folder_sync.hpp"
#include "store/prefs_database.hpp"
#include "store/store_files.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::nullptr_t fail(std::string message, std::string* error) {
    log::error("prefs: {}", message);
    if (error) *error = std::move(message);
    return nullptr;
}

std::string home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return ".";
}

}  // namespace

std::string Prefs::default_path() {
    fs::path data_home;
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        data_home = xdg;
    } else {
        data_home = fs::path(home_folder()) / ".local" / "share";
    }
    return (data_home / "grabline" / "prefs.sqlite").string();
}

std::unique_ptr<Prefs> Prefs::open(const std::string& path, std::string* error) {
    using store::PrefsDatabase;
    using Outcome = store::PrefsInspection::Outcome;

    std::string message;
    if (!store::make_parent_folder(path, &message)) return fail(message, error);

    std::error_code status_error;
    const fs::file_status status = fs::status(path, status_error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return fail(fmt::format("the store {} is not a regular file", path), error);
    }
    // Refused before anything is read, whether the file or its folder is read-only: the game
    // would play on and lose every change.
    if (std::string problem = store::write_problem(path); !problem.empty()) {
        return fail(fmt::format("the store {} cannot be written: {}", path, problem), error);
    }
    if (!fs::exists(status)) {
        // A WAL or journal left without its store would be replayed into the new one. Another
        // first start puts its store in place before it opens it, so companions seen while
        // the store is still missing are orphans, and only they are moved.
        if (store::companions_exist(path) && !fs::exists(path, status_error)) {
            std::string moved_to;
            if (!store::move_companions_aside(path, &moved_to, &message)) {
                return fail(message, error);
            }
            log::error(
                "prefs: found SQLite files of {} without the store itself; moved them to {}*", path,
                moved_to);
        }
        if (!PrefsDatabase::create_fresh(path, &message)) return fail(message, error);
    }
    if (!PrefsDatabase::roll_back_hot_journal(path, &message)) return fail(message, error);

    std::error_code size_error;
    store::PrefsInspection inspection;
    if (fs::file_size(path, size_error) == 0 && !size_error) {
        inspection = {Outcome::NotAStore, "the file is empty", {}, {}};
    } else {
        inspection = PrefsDatabase::inspect(path);
    }

    if (inspection.outcome == Outcome::NotAStore) {
        std::string moved_to;
        if (!store::move_aside(path, &moved_to, &message)) {
            return fail(
                fmt::format("{} is not a readable store ({}), and it cannot be set aside: {}", path,
                            inspection.reason, message),
                error);
        }
        log::error("prefs: {} is not a readable store ({}); moved it to {} and started a new store",
                   path, inspection.reason, moved_to);
        if (!PrefsDatabase::create_fresh(path, &message)) return fail(message, error);
        inspection = PrefsDatabase::inspect(path);
    }
    if (inspection.outcome != Outcome::Readable) {
        return fail(fmt::format("cannot read the store {}: {}", path, inspection.reason), error);
    }
    for (const std::string& skipped : inspection.skipped_rows) {
        log::error("prefs: {}: skipped {} (the row stays in the file; the key reads as absent)",
                   path, skipped);
    }

    auto database = PrefsDatabase::open(path, &message);
    if (!database) return fail(message, error);
    // A store just created or set aside is a change to the folder like any commit.
    store::folder_changed();
    return std::unique_ptr<Prefs>(new Prefs(path, std::move(database), inspection.entries));
}

}  // namespace engine
