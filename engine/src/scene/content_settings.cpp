// The content folder's shared settings: layers, materials and the resource root.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/layers.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/render/material.hpp"
#include "engine/render/resources.hpp"

namespace engine {
namespace {

/// The file's text; nothing (and no error) when the file does not exist.
bool read_optional(const std::string& path, std::string& text, bool& found, std::string& error) {
    // With an error_code, these filesystem calls return false instead of throwing.
    std::error_code ec;
    found = std::filesystem::exists(path, ec);
    if (!found) return true;
    // On some platforms a folder opens as a stream and then yields no text, so it is refused
    // before that.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": cannot read the file: it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the file: " + std::strerror(errno);
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

// Stops at the first failure. Nothing is rolled back: layers already loaded stay when the
// materials fail, and the resource root is set only once both have passed.
bool load_content_settings(const std::string& content_dir, std::string& error) {
    std::string text;
    bool found = false;
    const std::string layers_file = content_dir + "/layers.json";
    if (!read_optional(layers_file, text, found, error)) return false;
    if (found) {
        // The loader returns its error text; empty means success.
        error = Layers::global().load_json(text, layers_file);
        if (!error.empty()) return false;
    }
    const std::string materials_file = content_dir + "/materials.json";
    if (!read_optional(materials_file, text, found, error)) return false;
    // When materials.json is absent, `text` still holds the layers file, so `found` must be tested
    // before using it.
    if (found) {
        error = Material::load_library(text, materials_file);
        if (!error.empty()) return false;
    }
    Resources::set_root(content_dir + "/resources");
    return true;
}

}  // namespace engine
