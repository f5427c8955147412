// Resources::LoadSprite and the resource root; LoadAudioClip lives with the audio code.
#include "engine/render/resources.hpp"

#include "engine/core/log.hpp"
#include "render/file_bytes.hpp"
#include "render/resource_sprite.hpp"
#include "render/texture_cache.hpp"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace engine {
namespace {

constexpr std::string_view builtin_prefix = "builtin:";

// White shapes drawn as SVG, so they are as crisp as any other picture at every scale.
constexpr std::string_view square_svg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
    R"(<rect x="0" y="0" width="100" height="100" fill="#ffffff"/></svg>)";
constexpr std::string_view circle_svg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
    R"(<circle cx="50" cy="50" r="50" fill="#ffffff"/></svg>)";

std::string& root_folder() {
    // Built on first use, so a sprite loaded during another file's static initialisation still
    // finds the folder.
    static std::string folder = GRABLINE_CONTENT_DIR "/resources";
    return folder;
}

/// Every path asked for, with misses kept as null so a missing picture is looked for once.
std::unordered_map<std::string, SpriteRef>& loaded() {
    static std::unordered_map<std::string, SpriteRef> sprites;
    return sprites;
}

SpriteRef make_sprite(const std::string& path, std::vector<char> bytes, bool svg,
                      const std::string& source_name) {
    Vec2 size;
    std::string error;
    // Pictures that cannot be sized are refused here, before the bytes move into the sprite that
    // makes textures from them later.
    if (!render::decode_image_size(bytes, svg, size, &error)) {
        log::error("cannot decode image {}: {}", source_name, error);
        return nullptr;
    }
    return std::make_shared<render::ResourceSprite>(path, size, std::move(bytes), svg, source_name);
}

SpriteRef load_builtin(const std::string& path) {
    // The caller has checked the prefix, so substr stays in range: "builtin:Square" leaves
    // "Square", and a bare "builtin:" leaves an empty shape, which is refused below.
    const std::string_view shape = std::string_view(path).substr(builtin_prefix.size());
    std::string_view svg;
    if (shape == "Square") svg = square_svg;
    if (shape == "Circle") svg = circle_svg;
    if (svg.empty()) {
        log::error("unknown built-in sprite \"{}\" (there are builtin:Square and builtin:Circle)",
                   path);
        return nullptr;
    }
    return make_sprite(path, std::vector<char>(svg.begin(), svg.end()), true, path);
}

SpriteRef load_file(const std::string& path) {
    // Joining an absolute path with operator/ would discard the root, so the name is checked
    // before the join.
    if (!render::TextureCache::is_safe_name(path)) {
        log::error("refusing sprite path \"{}\": it must be a relative path inside {}", path,
                   root_folder());
        return nullptr;
    }
    const std::filesystem::path base = std::filesystem::path(root_folder()) / path;
    // The SVG wins when both exist: "wall" tries wall.svg, then wall.png. A file that exists but
    // cannot be read or decoded ends the search without trying the other.
    for (const bool svg : {true, false}) {
        std::filesystem::path file = base;
        file += svg ? ".svg" : ".png";
        // With an error_code the check does not throw; a candidate that cannot be examined counts
        // as absent.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::vector<char> bytes;
        if (!render::read_file_bytes(file, bytes)) {
            log::error("cannot read image {}", file.string());
            return nullptr;
        }
        return make_sprite(path, std::move(bytes), svg, file.string());
    }
    log::debug("no sprite \"{}\": neither {}.svg nor {}.png exists", path, base.string(),
               base.string());
    return nullptr;
}

}  // namespace

SpriteRef Resources::LoadSprite(const std::string& path) {
    auto& sprites = loaded();
    // The hit may be a stored null, so a path that failed gives null again without touching the
    // disk or logging twice.
    if (auto it = sprites.find(path); it != sprites.end()) return it->second;
    SpriteRef sprite = path.starts_with(builtin_prefix) ? load_builtin(path) : load_file(path);
    sprites.emplace(path, sprite);
    return sprite;
}

// Sprites already handed out live on through their own references with their old bytes; later
// loads use the new folder. Built-in sprites are forgotten as well and get rebuilt on request.
void Resources::set_root(std::string folder) {
    root_folder() = std::move(folder);
    loaded().clear();  // the same paths now name other files
}

const std::string& Resources::root() {
    // This refers to the live string, so a later set_root changes what the caller sees; copy it to
    // keep the old value.
    return root_folder();
}

namespace {
std::string& generated_folder() {
#ifdef GRABLINE_GENERATED_DIR
    static std::string folder = GRABLINE_GENERATED_DIR "/resources";
#else
    static std::string folder;
#endif
    return folder;
}
}  // namespace

// The loaded sprites stay, unlike in set_root, because LoadSprite does not search this folder.
void Resources::set_generated_root(std::string folder) {
    generated_folder() = std::move(folder);
}

const std::string& Resources::generated_root() {
    return generated_folder();
}

}  // namespace engine
