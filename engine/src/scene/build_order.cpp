/*
 * Reads build.json from the content folder into an ordered list of scene names and files. Inside,
 * the first problem is thrown as a SceneError that names the file and the place in it; the public
 * function turns that into an error text and an empty list. Checking is strict: unknown keys,
 * empty texts and repeated names are all refused.
 */
#include <filesystem>
#include <map>

#include "engine/core/scene_loader.hpp"
#include "scene/json_file.hpp"
#include "scene/scene_data.hpp"

namespace engine {
namespace {

// `at` is the entry's place, such as /scenes/2, and is used only in messages. The type is tested
// before the value is fetched, so a wrong type gives this message rather than a JSON library
// exception.
std::string text_at(const nlohmann::json& entry, const char* key, const std::string& at,
                    const std::string& file) {
    const auto it = entry.find(key);
    if (it == entry.end()) throw SceneError(file + ": " + at + ": a scene needs a \"" + key + "\"");
    if (!it->is_string() || it->get<std::string>().empty())
        throw SceneError(file + ": " + at + "/" + key + ": expected a text, got " + it->dump());
    return it->get<std::string>();
}

std::vector<SceneEntry> parse_build_order(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object()) throw SceneError(file + ": expected an object with \"scenes\"");
    // Unknown keys are looked for before the missing list, so a misspelt "scenes" is reported
    // under the name actually written.
    for (auto& [key, value] : j.items())
        if (key != "scenes")
            throw SceneError(file + ": /" + scene::pointer_token(key) + ": unknown key \"" + key +
                             "\"");
    const auto scenes = j.find("scenes");
    if (scenes == j.end()) throw SceneError(file + ": the build order needs \"scenes\"");
    if (!scenes->is_array() || scenes->empty())
        throw SceneError(file + ": /scenes: expected a list of scenes, got " + scenes->dump());

    std::vector<SceneEntry> out;
    std::map<std::string, std::size_t> index_of_name;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const std::string at = "/scenes/" + std::to_string(i);
        const nlohmann::json& entry = (*scenes)[i];
        if (!entry.is_object())
            throw SceneError(file + ": " + at + ": expected {\"name\": ..., \"file\": ...}, got " +
                             entry.dump());
        for (auto& [key, value] : entry.items())
            if (key != "name" && key != "file")
                throw SceneError(file + ": " + at + "/" + scene::pointer_token(key) +
                                 ": unknown key \"" + key + "\"");
        SceneEntry scene{text_at(entry, "name", at, file), text_at(entry, "file", at, file)};
        // Maps each name to its first position. With names A, B, A, the third emplace fails and
        // `it` still points at 0, so the message refers to /scenes/0. The name must be copied into
        // the map before `scene` is moved into the list.
        const auto [it, fresh] = index_of_name.emplace(scene.name, i);
        if (!fresh)
            throw SceneError(file + ": " + at + "/name: the name \"" + scene.name +
                             "\" is already used by /scenes/" + std::to_string(it->second));
        out.push_back(std::move(scene));
    }
    return out;
}

}  // namespace

// An empty result means failure, since a valid file holds at least one scene. `error` is not
// touched on success.
std::vector<SceneEntry> read_build_order(const std::string& content_dir, std::string& error) {
    const std::string file = (std::filesystem::path(content_dir) / "build.json").string();
    nlohmann::json j;
    std::string reason;
    if (!scene::read_json_file(file, j, reason)) {
        error = file + ": " + reason;
        return {};
    }
    try {
        return parse_build_order(j, file);
    } catch (const SceneError& e) {
        error = e.what();
        return {};
    }
}

}  // namespace engine
