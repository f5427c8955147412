// Fuzzes the input-script reader: any bytes are refused with a message or read as events, and
// what is read writes back to a script that reads as the same events.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/input_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = engine::parse_input_script(text, "fuzz.json", &error);
    if (!script) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const std::string written = engine::input_script_text(script->events());
    const auto again = engine::parse_input_script(written, "written.json", &error);
    if (!again || engine::input_script_text(again->events()) != written) __builtin_trap();
    return 0;
}
