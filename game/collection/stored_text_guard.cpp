#include "collection/stored_text_guard.hpp"

#include <set>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/prefs.hpp"

namespace game {

void report_unreadable(std::string_view key, const std::string& text, std::string_view reason) {
    // Per run, not per store: tests that start a new runtime may see a line again, which is fine.
    static std::set<std::pair<std::string, std::string>> reported;
    if (!reported.emplace(std::string(key), text).second) return;
    engine::log::error("Stored \"{}\" cannot be read ({}); it is read as far as it goes", key,
                       reason);
}

void keep_unreadable_once(std::string_view key, const std::string& text) {
    const std::string kept_key = std::string(key) + "_unreadable";
    if (engine::prefs().HasKey(kept_key)) return;
    engine::prefs().SetString(kept_key, text);
    engine::log::error("Stored \"{}\" could not be read; its text is kept under \"{}\"", key,
                       kept_key);
}

}  // namespace game
