/*
 * Connects the scene manager to the parser and the builder, and offers direct loads from a file or
 * from JSON in memory. The manager's reader parses a file into shared scene data, or returns the
 * reason it failed; its builder later takes that data back and makes the scene from it. Exceptions
 * from parsing and building are caught here and become an error text beside a null result. The
 * direct loads run both halves in one call.
 */
#include "engine/core/scene_loader.hpp"

#include <filesystem>

#include "engine/core/scene.hpp"
#include "scene/scene_builder.hpp"
#include "scene/scene_parser.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// A scene of the build order lives under the content folder; a designer's file given on the
/// command line may be anywhere.
std::string scene_file_path(const std::string& content_dir, const std::string& file) {
    if (fs::path(file).is_absolute()) return file;
    const std::string in_content = (fs::path(content_dir) / file).string();
    std::error_code ec;
    // The content folder wins when both files exist, and also when neither does, so the failure to
    // read names the content path.
    if (fs::exists(in_content, ec) || !fs::exists(file, ec)) return in_content;
    return file;
}

std::string content_dir_for(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    std::error_code ec;
    // For "content/scenes/level01.json" this looks in content/scenes, then in content.
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "build.json", ec)) return at.string();
        // The root is its own parent, and the loop would not end without this.
        if (at == at.parent_path()) break;
    }
    // A relative path runs out of parents at the working folder.
    if (folder.is_relative() && fs::exists("build.json", ec)) return ".";
    return folder.empty() ? std::string(".") : folder.string();
}

std::unique_ptr<Scene> build(const scene::SceneData& data, const std::string& name, int build_index,
                             std::string& error) {
    try {
        return scene::build_scene(data, name, build_index);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace

void install_scene_loader(SceneManager& manager, std::string content_dir) {
    // The folder is captured by value because the manager keeps the reader after this call
    // returns.
    manager.set_reader([content_dir](const SceneEntry& entry) -> SceneSource {
        try {
            auto data = std::make_shared<scene::SceneData>(
                scene::parse_scene_file(scene_file_path(content_dir, entry.file), content_dir));
            return {std::move(data), {}};
        } catch (const std::exception& e) {
            return {nullptr, e.what()};
        }
    });
    manager.set_builder([](const SceneEntry& entry, int build_index, const SceneSource& source,
                           std::string& error) -> std::unique_ptr<Scene> {
        // The cast relies on the reader above having stored a SceneData; a null pointer stays null
        // and is handled next.
        auto data = std::static_pointer_cast<const scene::SceneData>(source.data);
        if (!data) {
            error = source.error.empty() ? "the scene file " + entry.file + " was not read"
                                         : source.error;
            return nullptr;
        }
        return build(*data, entry.name, build_index, error);
    });
}

std::unique_ptr<Scene> load_scene_file(const std::string& path, const std::string& name,
                                       int build_index, std::string& error,
                                       const std::string& content_dir) {
    try {
        // An empty content_dir asks for the folder to be found from the path.
        const scene::SceneData data = scene::parse_scene_file(
            path, content_dir.empty() ? content_dir_for(path) : content_dir);
        return build(data, name, build_index, error);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

std::unique_ptr<Scene> load_scene_json(const nlohmann::json& json, const std::string& file_name,
                                       const std::string& content_dir, const std::string& name,
                                       int build_index, std::string& error) {
    try {
        const scene::SceneData data = scene::parse_scene_json(json, file_name, content_dir);
        return build(data, name, build_index, error);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace engine
