/*
 * Keeps the list of won hands as JSON text in the key store. One parser serves loading and saving:
 * loading reports a bad text with its reason, while saving uses the same check to decide whether
 * the old text must be kept aside before it is overwritten.
 */
#include "collection/claimed_hands.hpp"

#include <nlohmann/json.hpp>

#include "collection/stored_text_guard.hpp"
#include "flow/stored_keys.hpp"

namespace game {

std::string claimed_hands_json(const std::vector<std::string>& ids) {
    return nlohmann::json{{"handIds", ids}}.dump();
}

namespace {

ClaimedHandsRead parse_with_reason(const std::string& text, std::string* reason) {
    ClaimedHandsRead read;
    const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        read.unreadable = true;
        *reason = "not JSON";
        return read;
    }
    if (!doc.is_object()) {
        read.unreadable = true;
        *reason = "not a JSON object";
        return read;
    }
    const auto member = doc.find("handIds");
    if (member == doc.end()) return read;  // a missing member is an empty list, as written
    if (!member->is_array()) {
        read.unreadable = true;
        *reason = "\"handIds\" is not an array";
        return read;
    }
    // A bad entry marks the whole read but does not stop it: ["hand_3", 7] yields hand_3 with
    // `unreadable` set.
    for (const auto& entry : *member) {
        if (entry.is_string())
            read.ids.push_back(entry.get<std::string>());
        else {
            read.unreadable = true;
            *reason = "\"handIds\" holds entries that are not strings";
        }
    }
    return read;
}

}  // namespace

ClaimedHandsRead parse_claimed_hands(const std::string& text) {
    std::string reason;
    return parse_with_reason(text, &reason);
}

ClaimedHandsRead load_claimed_hands() {
    if (!keys::ClaimedHands.exists()) return {};
    const std::string text = keys::ClaimedHands.get();
    std::string reason;
    ClaimedHandsRead read = parse_with_reason(text, &reason);
    if (read.unreadable) report_unreadable(keys::ClaimedHands.name, text, reason);
    return read;
}

void save_claimed_hands(const std::vector<std::string>& ids) {
    // The old text has to be examined before set replaces it. The new list is not merged with the
    // stored one, so `ids` must hold the earlier hands as well as the new one.
    if (keys::ClaimedHands.exists()) {
        const std::string text = keys::ClaimedHands.get();
        if (parse_claimed_hands(text).unreadable)
            keep_unreadable_once(keys::ClaimedHands.name, text);
    }
    keys::ClaimedHands.set(claimed_hands_json(ids));
}

}  // namespace game
