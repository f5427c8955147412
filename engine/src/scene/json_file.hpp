#pragma once
// Reading a JSON file with a reason a designer can act on (the line and column of a syntax
// error, or why the file could not be opened).
#include <nlohmann/json.hpp>

#include <string>

namespace engine::scene {

/// False with `reason` set ("cannot read the file: No such file or directory") on failure.
bool read_json_file(const std::string& path, nlohmann::json& out, std::string& reason);
/// False with `reason` set ("not valid JSON at line 3, column 7: ...") on failure.
bool parse_json_text(const std::string& text, nlohmann::json& out, std::string& reason);

}  // namespace engine::scene
