#pragma once
// Finds the font file the game's text uses, through fontconfig.
#include <string>

namespace engine::render {

inline constexpr const char* preferred_font_family = "DejaVu Sans";

/// The file of `family`, or of fontconfig's best match for it when that family is not
/// installed. Empty with a message in `error` when fontconfig knows no font at all.
std::string find_system_font(std::string* error, const std::string& family = preferred_font_family);

}  // namespace engine::render
