#pragma once
// Images by resource name ("OpenHands/0" finds OpenHands/0.svg, else OpenHands/0.png under the
// resource root), decoded once and shared.
#include "render/texture.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::render {

class Renderer;

/// The pixel size of an encoded image (an SVG at its own size), without any renderer: an SVG's
/// is read from its root element (rasterised only when that declares no absolute size), a PNG
/// is decoded. False with the reason in `error` when it cannot be read.
bool decode_image_size(const std::vector<char>& bytes, bool svg, Vec2& size, std::string* error);

class TextureCache {
  public:
    /// SVGs are rasterised at their own size times `svg_scale`.
    TextureCache(Renderer& renderer, std::filesystem::path resource_root, float svg_scale = 1);

    /// Null when no such image exists (not an error: callers may try several names), when
    /// the name is refused (leaves the root; logged) or when the file cannot be decoded
    /// (logged with the file name and the decoder's reason). Misses are remembered too.
    std::shared_ptr<Texture> load(std::string_view name);

    /// Decodes an image already in memory (`svg` or PNG) at the cache's SVG scale, without
    /// keeping it; `source_name` names it in error lines. Null (logged) when it cannot.
    std::shared_ptr<Texture> make_texture(const std::vector<char>& bytes, bool svg,
                                          std::string_view source_name);
    /// The same, with an SVG rasterised at exactly `raster_pixels` (stretched to it, whatever its
    /// own proportions); a PNG keeps its own pixels.
    std::shared_ptr<Texture> make_texture(const std::vector<char>& bytes, bool svg,
                                          std::string_view source_name, Vec2 raster_pixels);

    /// Changing the scale forgets every cached SVG; handles already given out stay valid.
    void set_svg_scale(float scale);
    float svg_scale() const { return svg_scale_; }
    const std::filesystem::path& resource_root() const { return root_; }
    void clear() {
        cache_.clear();
        ++generation_;
    }
    /// Textures made earlier are stale (the output was resized): holders make them again.
    void invalidate_made() { ++generation_; }
    /// Grows whenever textures made earlier may be stale (new SVG scale, cleared cache), so
    /// holders of made textures know to make them again.
    std::uint64_t generation() const { return generation_; }
    Renderer& renderer() const { return renderer_; }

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
    std::uint64_t generation_ = 0;
    std::unordered_map<std::string, Entry> cache_;
};

}  // namespace engine::render
