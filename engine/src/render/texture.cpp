/*
 * Turns a decoded SDL surface into a texture of one renderer, noting whether it is opaque and, on
 * request, keeping its alpha. One ARGB8888 copy feeds both the upload and the alpha scan. The
 * white silhouette is built from the stored alpha when first asked for, then kept. A weak handle
 * on the renderer's lifetime gates both building the silhouette and destroying the textures.
 */
#include "render/texture.hpp"

#include "engine/core/log.hpp"
#include "render/renderer.hpp"

#include <SDL.h>

namespace engine::render {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SDL_Texture* make_texture(SDL_Renderer* renderer, SDL_Surface* argb) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, argb);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace

// Works on a converted copy, so the caller still owns `surface`. On failure the result is null and
// `error`, when given, holds the reason.
std::shared_ptr<Texture> Texture::from_surface(Renderer& renderer, SDL_Surface* surface,
                                               std::string* error, bool outline_capable,
                                               float source_scale) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Texture> {
        if (error) *error = why;
        return nullptr;
    };
    if (!surface || surface->w <= 0 || surface->h <= 0) return fail("empty image");
    SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return fail(std::string("cannot convert pixels: ") + SDL_GetError());

    std::shared_ptr<Texture> t(new Texture());
    t->renderer_ = renderer.sdl_renderer();
    t->renderer_alive_ = renderer.lifetime();
    t->width_ = argb->w;
    t->height_ = argb->h;
    // Anything not above zero, NaN included, becomes 1, because source_size() divides by this.
    t->source_scale_ = source_scale > 0 ? source_scale : 1;
    t->texture_ = make_texture(t->renderer_, argb.get());
    if (!t->texture_) return fail(std::string("cannot create texture: ") + SDL_GetError());

    // A failure from here on drops `t`, whose destructor destroys the texture just made.
    if (SDL_LockSurface(argb.get()) != 0)
        return fail(std::string("cannot read pixels: ") + SDL_GetError());
    if (outline_capable) t->alpha_.resize(static_cast<size_t>(t->width_) * t->height_);
    // ANDing the pixels keeps an alpha bit only if all of them have it: a single alpha of 0xFE
    // leaves 0xFE000000, so the image is not opaque.
    Uint32 all_alpha = 0xFF000000u;
    for (int y = 0; y < t->height_; ++y) {
        // Pitch is in bytes and may exceed width * 4, so rows cannot be walked as one packed
        // array.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; x < t->width_; ++x) {
            all_alpha &= row[x];
            if (outline_capable)
                t->alpha_[static_cast<size_t>(y) * t->width_ + x] =
                    static_cast<Uint8>(row[x] >> 24);
        }
    }
    SDL_UnlockSurface(argb.get());
    t->opaque_ = (all_alpha & 0xFF000000u) == 0xFF000000u;
    return t;
}

Texture::~Texture() {
    destroy_if_renderer_alive(silhouette_);
    destroy_if_renderer_alive(texture_);
}

// SDL destroys a renderer's textures along with it; destroying one again afterwards would use a
// dead pointer.
void Texture::destroy_if_renderer_alive(SDL_Texture* t) const {
    if (t && !renderer_alive_.expired()) SDL_DestroyTexture(t);
}

SDL_Texture* Texture::silhouette() const {
    if (silhouette_ || silhouette_failed_ || alpha_.empty() || renderer_alive_.expired())
        return silhouette_;
    silhouette_failed_ = true;  // until it succeeds: one error line, not one per frame
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) {
        log::error("cannot make an outline silhouette ({}x{}): {}", width_, height_,
                   SDL_GetError());
        return nullptr;
    }
    // The colour is forced to white and only the alpha varies: a stored 0x80 becomes 0x80FFFFFF.
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width_; ++x)
            row[x] = (Uint32(alpha_[static_cast<size_t>(y) * width_ + x]) << 24) | 0x00FFFFFFu;
    }
    silhouette_ = make_texture(renderer_, s.get());
    if (!silhouette_) {
        log::error("cannot make an outline silhouette texture: {}", SDL_GetError());
        return nullptr;
    }
    silhouette_failed_ = false;
    return silhouette_;
}

}  // namespace engine::render
