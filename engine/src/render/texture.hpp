#pragma once
// A GPU (or software) texture owned by one renderer, plus the white silhouette used to draw
// outlines around it.
#include "engine/math/vec.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::render {

class Renderer;

class Texture {
  public:
    /// Copies `surface` (any pixel format) into a texture of `renderer`. With
    /// `outline_capable`, the alpha channel is kept so a silhouette can be made later.
    /// `source_scale` is how much larger than its authored size the image was rasterised.
    static std::shared_ptr<Texture> from_surface(Renderer& renderer, SDL_Surface* surface,
                                                 std::string* error, bool outline_capable = true,
                                                 float source_scale = 1);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Size in pixels of the raster.
    Vec2 pixel_size() const { return {float(width_), float(height_)}; }
    /// Pixel size divided by the raster scale: the size the image was drawn at.
    Vec2 source_size() const { return pixel_size() / source_scale_; }

    SDL_Texture* sdl_texture() const { return texture_; }
    /// Every pixel is fully opaque: drawn without a tint's alpha it needs no blending.
    bool opaque() const { return opaque_; }
    /// White where the image is opaque, with its alpha; nullptr unless outline-capable.
    SDL_Texture* silhouette() const;

  private:
    Texture() = default;
    void destroy_if_renderer_alive(SDL_Texture* t) const;

    SDL_Renderer* renderer_ = nullptr;
    // Textures die with their renderer; this tells us whether it still exists.
    std::weak_ptr<const void> renderer_alive_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    float source_scale_ = 1;
    bool opaque_ = false;
    std::vector<std::uint8_t> alpha_;
    mutable SDL_Texture* silhouette_ = nullptr;
    mutable bool silhouette_failed_ = false;
};

}  // namespace engine::render
