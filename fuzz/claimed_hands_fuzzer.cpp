// Fuzzes the reader of the stored list of won hands: any text is read as far as it goes, and
// what it yields writes back to a text that reads as the same list, unmarked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "collection/claimed_hands.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const game::ClaimedHandsRead read = game::parse_claimed_hands(text);
    const game::ClaimedHandsRead again =
        game::parse_claimed_hands(game::claimed_hands_json(read.ids));
    if (again.unreadable || again.ids != read.ids) __builtin_trap();
    return 0;
}
