#pragma once
// Images by resource name ("OpenHands/0" finds OpenHands/0.svg, else OpenHands/0.png under the
// resource root), decoded once and shared.
#include "render/texture.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::render {

class Renderer;

class TextureCache {
  public:
    /// SVGs are rasterised at their own size times `svg_scale`.
    TextureCache(Renderer& renderer, std::filesystem::path resource_root, float svg_scale = 1);

    /// Null when no such image exists (not an error: callers may try several names), when
    /// the name is refused (leaves the root; logged) or when the file cannot be decoded
    /// (logged with the file name and the decoder's reason). Misses are remembered too.
    std::shared_ptr<Texture> load(std::string_view name);

    /// Changing the scale forgets every cached SVG; handles already given out stay valid.
    void set_svg_scale(float scale);
    float svg_scale() const { return svg_scale_; }
    const std::filesystem::path& resource_root() const { return root_; }
    void clear() { cache_.clear(); }

    /// Whether `name` stays inside the resource root: relative, no "..", no empty parts.
    static bool is_safe_name(std::string_view name);

  private:
    std::shared_ptr<Texture> load_file(const std::filesystem::path& file, bool svg);

    struct Entry {
        std::shared_ptr<Texture> texture;
        bool svg = false;
    };

    Renderer& renderer_;
    std::filesystem::path root_;
    float svg_scale_;
    std::unordered_map<std::string, Entry> cache_;
};

}  // namespace engine::render
