// Fuzzes the claim time of the daily rewards in every culture: a text that reads writes back to
// a text that reads as the same moment, and any moment of the years 1 to 9999, written, reads
// back as itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "calendar/claim_time_culture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    // 0001-01-01T00:00:00Z to 9999-12-31T23:59:59Z.
    constexpr std::int64_t kFirst = -62135596800, kLast = 253402300799;
    const std::int64_t moment =
        kFirst + static_cast<std::int64_t>(bits % static_cast<std::uint64_t>(kLast - kFirst + 1));
    for (const std::string& name : game::ClaimTimeCulture::names()) {
        const auto culture = game::ClaimTimeCulture::find(name);
        if (!culture) __builtin_trap();
        if (const auto at = culture->parse(text)) {
            if (culture->parse(culture->format(*at)) != at) __builtin_trap();
        }
        if (culture->parse(culture->format(moment)) != moment) __builtin_trap();
    }
    return 0;
}
