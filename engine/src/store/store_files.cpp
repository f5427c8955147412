#include "store/store_files.hpp"

#include <fmt/format.h>

#include <array>
#include <ctime>
#include <filesystem>

namespace engine::store {
namespace {

namespace fs = std::filesystem;

// Companions first: if a rename fails, the main file has not moved without its WAL.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-shm", "-wal", ""};

bool any_exists(const std::string& base) {
    std::error_code ignored;
    for (const char* suffix : kCompanionSuffixes) {
        if (fs::exists(base + suffix, ignored)) return true;
    }
    return false;
}

}  // namespace

bool make_parent_folder(const std::string& path, std::string* error) {
    const fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) return true;
    std::error_code failure;
    fs::create_directories(folder, failure);
    if (failure && !fs::is_directory(folder)) {
        if (error) {
            *error = fmt::format("cannot create the folder {} for {}: {}", folder.string(), path,
                                 failure.message());
        }
        return false;
    }
    return true;
}

bool store_or_companions_exist(const std::string& path) {
    return any_exists(path);
}

bool move_aside(const std::string& path, std::string* moved_to, std::string* error) {
    const std::string stamp = fmt::format("{}.corrupt-{}", path, std::time(nullptr));
    std::string target = stamp;
    for (int n = 2; any_exists(target); ++n) target = fmt::format("{}-{}", stamp, n);

    std::error_code ignored;
    for (const char* suffix : kCompanionSuffixes) {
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

}  // namespace engine::store
