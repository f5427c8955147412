/*
 * Gathers the end state of a run into one JSON value and writes it to disk. The text goes to a
 * neighbouring .tmp file that is then renamed, so an error met while writing leaves an earlier
 * dump at the target path untouched.
 */
#include "state_dump.hpp"

#include <fstream>

#include "engine/core/runtime.hpp"
#include "engine/core/state_report.hpp"
#include "engine/store/prefs.hpp"

namespace app {

nlohmann::ordered_json state_dump(engine::Runtime& rt, long long frames_run) {
    // Made an object explicitly, because a default value would be written as null when the store
    // has no entries.
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const auto& e : rt.prefs().entries()) {
        switch (e.kind) {
            case engine::Prefs::Entry::Kind::Int:
                prefs[e.key] = e.i;
                break;
            case engine::Prefs::Entry::Kind::Float:
                prefs[e.key] = e.f;
                break;
            case engine::Prefs::Entry::Kind::String:
                prefs[e.key] = e.s;
                break;
        }
    }
    // A list of name and value pairs becomes a JSON object, and ordered_json keeps the keys in
    // this order.
    return {{"scene", rt.scenes().active_name()},
            {"build_index", rt.scenes().active_build_index()},
            {"frame", frames_run},
            {"prefs", prefs},
            {"report", engine::report_components(rt)},
            {"objects", engine::report_objects(rt)}};
}

bool write_state(const std::string& path, const nlohmann::ordered_json& state, std::string& error) {
    const std::string tmp = path + ".tmp";
    {
        // The enclosing block ends the stream's life, and so closes the file, before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            error = "cannot write the state to " + path;
            return false;
        }
        out << state.dump(2) << '\n';
        if (!out) {
            error = "cannot write the state to " + path;
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write the state to " + path;
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace app
