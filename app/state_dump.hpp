#pragma once
// The final state of a run as JSON (--state-out): the active scene, the frames run, every
// stored key with its value, every component's fields and every object. docs/state-dump.md
// describes it.
#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Runtime;
}

namespace app {

nlohmann::ordered_json state_dump(engine::Runtime& rt, long long frames_run);
/// Writes the dump; a failure is returned as a message naming the file.
bool write_state(const std::string& path, const nlohmann::ordered_json& state, std::string& error);

}  // namespace app
