#include "render/system_font.hpp"

#include <filesystem>

namespace engine::render {

namespace {

// "DejaVu Sans" is in the data as DejaVuSans.ttf.
std::string font_file_name(const std::string& family) {
    std::string name;
    for (char c : family)
        if (c != ' ') name += c;
    return std::string(GRABLINE_GENERATED_DIR) + "/fonts/" + name + ".ttf";
}

}  // namespace

// The browser has no fonts of its own to offer a program: the page's data carries one.
std::string find_system_font(std::string* error, const std::string& family) {
    const std::string file = font_file_name(family);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    if (error) *error = "no font found: the page's data has no " + file;
    return {};
}

}  // namespace engine::render
