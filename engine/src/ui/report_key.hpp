#pragma once
// State dumps list canvas components by their object's path; a second one on the same object
// gets "#2" after it (as scene overrides count them), so none hides another.
#include <nlohmann/json.hpp>

#include <string>

namespace engine {

inline std::string unique_report_key(const nlohmann::json& listed, const std::string& path) {
    if (!listed.is_object() || !listed.contains(path)) return path;
    for (int n = 2;; ++n) {
        std::string key = path + "#" + std::to_string(n);
        if (!listed.contains(key)) return key;
    }
}

}  // namespace engine
