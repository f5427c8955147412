#pragma once
// Reading a JSON file with a reason a designer can act on (the line and column of a syntax
// error, the JSON path of a value beyond the limits, or why the file could not be read).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace engine::scene {

// The largest level is under 10 KB: a scene, prefab or settings file larger than this is not one.
inline constexpr std::size_t kMaxSceneFileBytes = std::size_t{1} << 20;

/// Reads a whole regular file of at most `max_bytes`. False with `reason` set ("cannot read
/// the file: No such file or directory", "it is not a regular file", "larger than 1 MB").
bool read_text_file(const std::string& path, std::size_t max_bytes, std::string& text,
                    std::string& reason);
/// "1 MB", "16 MB": how a size limit is written in messages.
std::string megabytes(std::size_t bytes);
/// False with `reason` set ("cannot read the file: No such file or directory") on failure.
bool read_json_file(const std::string& path, nlohmann::json& out, std::string& reason);
/// False with `reason` set ("not valid JSON at line 3, column 7: ...", "/objects/0/...: nested
/// deeper than 100 levels") on failure.
bool parse_json_text(const std::string& text, nlohmann::json& out, std::string& reason);

}  // namespace engine::scene
