#pragma once
// Stored values the game writes as text (the claimed hands, the week of rewards, the claim
// time) can be found damaged: edited by hand, cut short, or written under another culture.
// A reader then makes the best of them and says so once; the first write over such a value
// first keeps its text under the key + "_unreadable", so nothing the player owned is lost
// without a trace.
#include <string>
#include <string_view>

namespace game {

/// Writes one error line naming `key` and `reason`, once per distinct stored text per run, so a
/// value read every frame does not flood the log.
void report_unreadable(std::string_view key, const std::string& text, std::string_view reason);

/// Keeps `text` under `key` + "_unreadable" unless a text was kept there before, and logs it.
/// Call before the first write over a value that could not be read.
void keep_unreadable_once(std::string_view key, const std::string& text);

}  // namespace game
