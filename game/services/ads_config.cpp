/*
 * Turns the remote configuration text into typed settings, and numeric text into numbers.
 * parse_ads_config walks down the JSON with small readers that accept a null parent, so a missing
 * branch falls through to defaults without special cases. Each reader receives the path of its
 * parent, which puts the full location of a bad member into the error. The number parsers stand
 * apart from the document: they work on text such as the pacing values it stores.
 */
#include "services/ads_config.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/compat/from_chars.hpp"

namespace game {
namespace {

using nlohmann::json;

// Common lookup of the readers below: a null parent, a missing name and a JSON null all give
// nullptr. Numbers and arrays are refused here, before the caller's own type check. The pointer
// refers into the parsed document and lives no longer than it.
const json* member(const json* object, const char* name, const std::string& where) {
    if (!object) return nullptr;
    auto it = object->find(name);
    if (it == object->end() || it->is_null()) return nullptr;
    if (!it->is_object() && !it->is_boolean() && !it->is_string())
        throw AdsConfigError(where + "/" + name + " is a " + it->type_name());
    return &*it;
}

const json* object_member(const json* object, const char* name, const std::string& where) {
    const json* m = member(object, name, where);
    if (m && !m->is_object())
        throw AdsConfigError(where + "/" + name + " must be an object, got " + m->type_name());
    return m;
}

// Text is not converted: the string "true" raises an error, while an absent member reads as false.
bool bool_member(const json* object, const char* name, const std::string& where) {
    const json* m = member(object, name, where);
    if (!m) return false;
    if (!m->is_boolean())
        throw AdsConfigError(where + "/" + name + " must be true or false, got " + m->dump());
    return m->get<bool>();
}

// A pacing value must be quoted: "3" is returned as text, but a bare 3 is already refused by
// member.
std::optional<std::string> text_member(const json* object, const char* name,
                                       const std::string& where) {
    const json* m = member(object, name, where);
    if (!m) return std::nullopt;
    if (!m->is_string())
        throw AdsConfigError(where + "/" + name + " must be text, got " + m->dump());
    return m->get<std::string>();
}

// Also reads the App_Open and Rewarded entries, whose types are aliases of BannerSmall.
BannerSmall format(const json* ads, const char* name, const std::string& where) {
    const std::string at = where + "/" + name;
    const json* o = object_member(ads, name, where);
    return {bool_member(o, "enabled", at), text_member(o, "Ad_Unit_ID", at)};
}

InterstitialLevel level(const json* interstitial, const char* name, const std::string& where) {
    const std::string at = where + "/" + name;
    const json* o = object_member(interstitial, name, where);
    return {bool_member(o, "enabled", at), text_member(o, "Show_Ad_After_Level_Multiple_Of", at),
            text_member(o, "Ad_Unit_ID", at)};
}

bool space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Text made of white space alone ends with b equal to e and gives an empty string.
std::string trimmed(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && space(text[b])) ++b;
    while (e > b && space(text[e - 1])) --e;
    return text.substr(b, e - b);
}

}  // namespace

std::optional<AdsConfigRoot> parse_ads_config(const std::string& text) {
    // Differs from "{}", which yields a document with every format off.
    if (text.empty()) return std::nullopt;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number beyond a double
        throw AdsConfigError(std::string("the ads configuration is not JSON: ") + e.what());
    }
    if (!doc.is_object())
        throw AdsConfigError(std::string("the ads configuration must be an object, got ") +
                             doc.type_name());
    AdsConfigRoot root;
    // The root path is empty, so messages start at "/Ads_Enabling_Control".
    const json* control = object_member(&doc, "Ads_Enabling_Control", "");
    const json* ads = object_member(control, "ads", "/Ads_Enabling_Control");
    const std::string at = "/Ads_Enabling_Control/ads";
    Ads& a = root.Ads_Enabling_Control.ads;
    a.Banner_Small = format(ads, "Banner_Small", at);
    a.App_Open = format(ads, "App_Open", at);
    a.Rewarded = format(ads, "Rewarded", at);
    const json* interstitial = object_member(ads, "Interstitial", at);
    a.Interstitial.Level_Win = level(interstitial, "Level_Win", at + "/Interstitial");
    a.Interstitial.Level_Fail = level(interstitial, "Level_Fail", at + "/Interstitial");
    return root;
}

int parse_int32(const std::optional<std::string>& text, const std::string& what) {
    if (!text) throw std::invalid_argument(what + " is absent");
    std::string t = trimmed(*text);
    const char* begin = t.data();
    const char* end = t.data() + t.size();
    if (begin != end && *begin == '+') ++begin;  // from_chars takes '-' only
    long long value = 0;
    // On overflow from_chars still moves ptr past the digits and leaves value at 0, so ec has to
    // be examined as well as ptr.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The last test refuses "+-5", where skipping the plus would otherwise let the minus through.
    // Trailing characters, as in "12a", leave ptr short of end.
    if (begin == end || ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range) ||
        (begin != t.data() && *begin == '-'))
        throw std::invalid_argument(what + " is not an integer: \"" + *text + "\"");
    // Two ranges are covered: 3000000000 fits long long but not int, while a longer number already
    // overflows in from_chars. 2147483647 still passes.
    if (ec == std::errc::result_out_of_range || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        throw std::out_of_range(what + " does not fit 32 bits: \"" + *text + "\"");
    return static_cast<int>(value);
}

float parse_decimal_float(const std::string& text, const std::string& what) {
    std::string t = trimmed(text);
    const char* begin = t.data();
    const char* end = t.data() + t.size();
    if (begin != end && *begin == '+') ++begin;
    float value = 0;
    auto [ptr, ec] = engine::from_chars(begin, end, value);
    const bool digits_only =
        t.find_first_not_of("+-0123456789.eE") == std::string::npos;  // no inf, nan, hex
    // A value too large for a float raises the same invalid_argument as malformed text, unlike in
    // parse_int32.
    if (begin == end || ptr != end || ec != std::errc() || !digits_only ||
        (begin != t.data() && *begin == '-') || !std::isfinite(value))
        throw std::invalid_argument(what + " is not a decimal number: \"" + text + "\"");
    return value;
}

}  // namespace game
