/*
 * Finds the file of the installed font that fontconfig ranks closest to a family name. The name is
 * parsed into a pattern, filled in by the configuration's rules and defaults, then matched. A
 * failure returns an empty string, with the reason in `error` if given.
 */
#include "render/system_font.hpp"

#include "engine/core/log.hpp"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace engine::render {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

std::string string_property(FcPattern* p, const char* name) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, name, 0, &value) != FcResultMatch || !value) return {};
    // The text belongs to the pattern, so it is copied into the returned string.
    return reinterpret_cast<const char*>(value);
}

}  // namespace

std::string find_system_font(std::string* error, const std::string& family) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::string();
    };
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return fail("no font found: fontconfig cannot load its configuration");
    // Declared before the patterns, so it is destroyed after them.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config_guard(config, FcConfigDestroy);

    PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
    if (!pattern) return fail("no font found: fontconfig cannot parse the name \"" + family + "\"");
    FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    // FcFontMatch expects both substitutions to have been made on the pattern first.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, pattern.get(), &result));
    std::string file = match ? string_property(match.get(), FC_FILE) : std::string();
    if (file.empty())
        return fail("no font found: fontconfig lists no font (install fonts-dejavu-core)");

    const std::string matched_family = string_property(match.get(), FC_FAMILY);
    // Fontconfig offers its nearest font for an unknown name, so a substitute is logged and still
    // returned.
    if (matched_family != family)
        log::info("font \"{}\" is not installed, using \"{}\" ({})", family, matched_family, file);
    return file;
}

}  // namespace engine::render
