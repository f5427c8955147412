#pragma once
// The stored list of hands won in the calendar: "claimedHands", JSON without spaces,
// {"handIds":["hand_3","hand_7"]}, in the order they were won, repeats kept. The collection
// reads it on every question (so a hand won a moment ago counts at once); the calendar writes it.
#include <string>
#include <vector>

namespace game {

struct ClaimedHandsRead {
    std::vector<std::string> ids;
    /// The stored text was present but not the expected JSON (wrong syntax, shape or member
    /// types); `ids` then holds what could be used of it.
    bool unreadable = false;
};

/// The JSON text of a claimed-hands list, without spaces or line breaks.
std::string claimed_hands_json(const std::vector<std::string>& ids);

/// Reads a claimed-hands text: a `handIds` array keeps its string entries; a missing member is
/// an empty list; anything else is an empty list marked unreadable.
ClaimedHandsRead parse_claimed_hands(const std::string& text);

/// Reads "claimedHands" from the store; absent = empty. Never writes; an unreadable text gets
/// one error line naming the key.
ClaimedHandsRead load_claimed_hands();

/// Stores `ids` under "claimedHands" (not flushed). A stored text that could not be read is
/// first kept under "claimedHands_unreadable".
void save_claimed_hands(const std::vector<std::string>& ids);

}  // namespace game
