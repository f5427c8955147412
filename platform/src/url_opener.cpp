/*
 * Checks an address, records it and hands it to the engine to open. Open refuses what allowed
 * rejects, before anything is recorded or forwarded. An accepted address joins one list shared by
 * the whole process before the engine is called, so it stays there even if the engine returns
 * false.
 */
#include "platform/url_opener.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/log.hpp"
#include "engine/device/open_url.hpp"

namespace platform {
namespace {

std::vector<std::string>& opened_list() {
    static std::vector<std::string> list;
    return list;
}

bool starts_with_ignoring_case(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

bool UrlOpener::allowed(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (!starts_with_ignoring_case(url, scheme)) return false;
    // A host must follow; control characters and spaces never belong in an address.
    const std::string rest = url.substr(scheme.size());
    if (rest.empty() || rest.front() == '/') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass.
        return u <= 0x20 || u == 0x7f;
    });
}

bool UrlOpener::Open(const std::string& url) {
    if (!allowed(url)) {
        engine::log::error("open url refused: \"{}\" is not an https address", url);
        return false;
    }
    engine::log::info("Opening {}", url);
    opened_list().push_back(url);
    return engine::open_url(url);
}

const std::vector<std::string>& UrlOpener::opened() {
    return opened_list();
}

void UrlOpener::clear_opened() {
    opened_list().clear();
}

}  // namespace platform
