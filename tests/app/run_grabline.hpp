#pragma once
// Runs the real program as a child process, as a player or a tool would.
#include <sys/wait.h>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace app_test {

struct RunResult {
    int exit_code = -1;
    std::string output;  // stdout and stderr together
};

/// `environment` is put before the program, e.g. "env -u DISPLAY".
inline RunResult run_grabline(const std::string& arguments, const std::string& environment = "") {
    const std::string command =
        environment + " " + std::string(GRABLINE_BINARY) + " " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline nlohmann::json read_json(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

/// A fresh folder under the test temp dir, removed at the end.
class TempDir {
  public:
    TempDir() {
        path_ =
            std::filesystem::temp_directory_path() /
            ("grabline-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    // Tests may make folders from several threads at once.
    static std::atomic<int>& counter() {
        static std::atomic<int> c{0};
        return c;
    }
    std::filesystem::path path_;
};

/// The names of the events an --events-out file holds, in order.
inline std::vector<std::string> event_names(const std::string& path) {
    std::vector<std::string> names;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(nlohmann::json::parse(line).at("name").get<std::string>());
    return names;
}

inline void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

/// The whole file, or empty when it cannot be read.
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace app_test
