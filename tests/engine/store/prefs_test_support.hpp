/*
 * Gives each store test a folder of its own and helpers to look at the files in it from outside
 * the store. A TempFolder makes the folder when constructed and removes it when destroyed, so
 * handles on files inside should be closed first. Its name listings show what the store left
 * beside its file, and open_or_fail turns a failed open into a test failure with the reason.
 */
#pragma once
// Temporary folders and raw file access shared by the store tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/store/prefs.hpp"

namespace engine::store::testing {

// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "prefs-test-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so the path is taken from pattern
        // only afterwards.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        // The overload with an error code does not throw on a file system error, which would end
        // the program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Names in the folder that start with `prefix`, sorted.
    std::vector<std::string> names_starting_with(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(path_)) {
            std::string name = item.path().filename().string();
            // Searching backwards from position 0 can match only at the very start of the name.
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        // A directory iterator gives no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The store files set aside, without their "-wal", "-shm" and "-journal" companions.
    std::vector<std::string> moved_stores() const {
        std::vector<std::string> stores;
        for (const std::string& name : names_starting_with("prefs.sqlite.corrupt-")) {
            const bool companion =
                name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (!companion) stores.push_back(name);
        }
        return stores;
    }

  private:
    std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Uses EXPECT because ASSERT cannot return from a function with a result. The pointer may
// therefore be null after a failure.
inline std::unique_ptr<Prefs> open_or_fail(const std::string& path) {
    std::string error;
    auto prefs = Prefs::open(path, &error);
    EXPECT_TRUE(prefs) << error;
    return prefs;
}

}  // namespace engine::store::testing
