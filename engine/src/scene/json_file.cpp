#include "scene/json_file.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::scene {
namespace {

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 3, column 7:
// syntax error while parsing ..."; keep only what comes after the place.
std::string parse_reason(const std::string& what) {
    const auto column = what.find("column ");
    const auto colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

bool parse_json_text(const std::string& text, nlohmann::json& out, std::string& reason) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the offending character, counting from 1.
        const std::size_t end = std::min(text.size(), e.byte > 0 ? e.byte - 1 : 0);
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        reason = "not valid JSON at line " + std::to_string(line) + ", column " +
                 std::to_string(column) + ": " + parse_reason(e.what());
        return false;
    }
}

bool read_json_file(const std::string& path, nlohmann::json& out, std::string& reason) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        reason = "cannot read the file: it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = std::string("cannot read the file: ") + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        reason = std::string("cannot read the file: ") + std::strerror(errno);
        return false;
    }
    return parse_json_text(text.str(), out, reason);
}

}  // namespace engine::scene
