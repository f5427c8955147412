/*
 * Compares the output paths listed here with the preference store and looks at the folders they
 * would go to, returning the first problem as a message. It only inspects the file system, so
 * run_session can call it before the log or the store is opened.
 */
#include "output_checks.hpp"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

fs::path normal(const std::string& path) {
    std::error_code ignored;
    // weakly_canonical resolves the part of the path that exists and tidies the rest, so an output
    // not yet created can be compared too. On an error it gives an empty path, and the purely
    // textual form is used instead.
    fs::path out = fs::weakly_canonical(fs::absolute(path, ignored), ignored);
    return out.empty() ? fs::path(path).lexically_normal() : out;
}

bool same_file(const std::string& a, const std::string& b) {
    if (normal(a) == normal(b)) return true;
    std::error_code ignored;
    // If the files cannot be compared, for example because neither exists, this gives false.
    return fs::equivalent(a, b, ignored);  // a hard link or a symbolic link to it
}

}  // namespace

std::string output_problem(const Options& o, const std::string& store_path) {
    struct Output {
        const char* option;
        const std::optional<std::string>& file;
        bool needs_folder;  // appended to during the run: a missing folder loses it all
    };
    const Output outputs[] = {{"--log", o.log_file, true},
                              {"--events-out", o.events_out, true},
                              {"--state-out", o.state_out, false},
                              {"--screenshot", o.screenshot, false}};
    for (const Output& out : outputs) {
        if (!out.file) continue;
        const std::string& file = *out.file;
        // The first, empty suffix tests the store itself; the others test the files kept beside
        // it.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            if (same_file(file, store_path + suffix)) {
                return std::string(out.option) + ": " + file +
                       " is a file of the preference store " + store_path +
                       "; writing there would destroy the player's progress";
            }
        }
        std::error_code ignored;
        if (fs::is_directory(file, ignored)) {
            return std::string(out.option) + ": " + file + " is a folder";
        }
        // A bare name such as "run.log" has no parent path and goes to the current directory, so
        // there is no folder to check.
        const fs::path folder = fs::path(file).parent_path();
        if (out.needs_folder && !folder.empty() && !fs::is_directory(folder, ignored)) {
            return std::string(out.option) + ": the folder " + folder.string() + " of " + file +
                   " does not exist";
        }
    }
    return {};
}

}  // namespace app
