/*
 * Finds image files by resource name, decodes them through SDL_image and shares the resulting
 * textures. A lookup goes from the cache to the name check, then to the candidate files, the
 * decoder and Texture::from_surface, and its outcome is stored even when it is null. Images
 * already in memory enter at the decoding step and are not stored. SVGs depend on the current
 * scale, so changing it drops their entries and raises the generation number that holders of made
 * textures compare.
 */
#include "render/texture_cache.hpp"

#include "engine/core/log.hpp"
#include "render/file_bytes.hpp"
#include "render/renderer.hpp"
#include "render/svg_size.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <system_error>
#include <vector>

namespace engine::render {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The stream reads straight from `bytes` without copying, so the vector must outlive it.
SDL_RWops* open_memory(const std::vector<char>& bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// Only SDL_image allocates below rasterise_svg: tests/engine/render/lsan.supp names it for the
// small buffer SDL_image loses when it refuses an SVG. SDL_image keeps no frame pointers, so a
// fast-unwound leak stack shows the caller of the function that called it: hence two levels.
[[gnu::noinline]] SDL_Surface* call_sdl_image_svg(const std::vector<char>& bytes, int w, int h) {
    SDL_RWops* rw = open_memory(bytes);
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);  // 0, 0: the image's own size
    SDL_RWclose(rw);
    return surface;
}

[[gnu::noinline]] SurfacePtr rasterise_svg(const std::vector<char>& bytes, int w, int h) {
    return SurfacePtr(call_sdl_image_svg(bytes, w, h));
}

// A PNG ignores `svg_scale`. An SVG is first rasterised at its own size to learn its dimensions,
// then again if the scale is not 1: 33 x 20 at 1.5 gives 49.5 x 30, rounded to 50 x 30. Null means
// the decoder refused the bytes.
SurfacePtr decode(const std::vector<char>& bytes, bool svg, float svg_scale) {
    if (!svg) {
        SDL_RWops* rw = open_memory(bytes);
        SurfacePtr png(IMG_LoadPNG_RW(rw));
        // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding
        // worked.
        SDL_RWclose(rw);
        return png;
    }
    SurfacePtr natural = rasterise_svg(bytes, 0, 0);
    if (!natural || svg_scale == 1) return natural;
    // Rasterise again at the final size rather than scaling pixels, so edges stay crisp.
    const int w = std::max(1, static_cast<int>(std::lround(natural->w * svg_scale)));
    // At least 1, because a tiny scale could round a side to 0, and 0 asks the rasteriser for the
    // image's own size.
    const int h = std::max(1, static_cast<int>(std::lround(natural->h * svg_scale)));
    return rasterise_svg(bytes, w, h);
}

}  // namespace

// `size` is written only on success. An SVG tries its declared size first and pays for a
// rasterisation only when it has none.
bool decode_image_size(const std::vector<char>& bytes, bool svg, Vec2& size, std::string* error) {
    if (bytes.empty()) {
        if (error) *error = "the file is empty";
        return false;
    }
    if (svg) {
        std::string why;
        // `why` is matched by its wording below, so the phrase "declares no size" in
        // svg_declared_size's reason has to stay in step with that test.
        if (const auto declared = svg_declared_size({bytes.data(), bytes.size()}, &why)) {
            size = *declared;
            return true;
        }
        // Only a size the rasteriser works out from the drawing is worth a rasterisation.
        if (why.find("declares no size") == std::string::npos) {
            if (error) *error = why;
            return false;
        }
    }
    // Scale 1 gives the SVG's own size, independent of any cache's scale.
    SurfacePtr surface = decode(bytes, svg, 1);
    if (!surface) {
        if (error) *error = IMG_GetError();
        return false;
    }
    size = {float(surface->w), float(surface->h)};
    return true;
}

TextureCache::TextureCache(Renderer& renderer, std::filesystem::path resource_root, float svg_scale)
    : renderer_(renderer),
      root_(std::move(resource_root)),
      svg_scale_(svg_scale > 0 && std::isfinite(svg_scale) ? svg_scale : 1) {}

// Checks the text of the name only and never touches the disk. Both separators and ':' are handled
// on every platform, so a name gets the same answer everywhere.
bool TextureCache::is_safe_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return false;  // Windows separators and drive letters
    if (name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // `<=` lets a trailing slash yield one last empty part: for "a/", start becomes 2, equal to
    // the size, and the name is refused. "a//b" fails the same way on its middle part.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

void TextureCache::set_svg_scale(float scale) {
    // `!(scale > 0)` also catches NaN. An unchanged scale returns early, so it does not make
    // holders rebuild their textures.
    if (!(scale > 0) || !std::isfinite(scale) || scale == svg_scale_) return;
    svg_scale_ = scale;
    ++generation_;
    // PNG entries and remembered misses have `svg` false and stay; an SVG that failed to decode is
    // dropped too, so the next load tries it again.
    std::erase_if(cache_, [](const auto& item) { return item.second.svg; });
}

std::shared_ptr<Texture> TextureCache::load(std::string_view name) {
    const std::string key(name);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.texture;
    if (!is_safe_name(name)) {
        log::error("refusing resource name \"{}\": it must be a relative path inside {}", key,
                   root_.string());
        // Remembering the refusal means a repeated request is answered by the cache lookup above,
        // without a second error line.
        cache_[key] = {};
        return nullptr;
    }

    // A name may carry its extension; otherwise SVG wins over PNG.
    std::vector<std::pair<std::filesystem::path, bool>> candidates;
    if (ends_with(name, ".svg") || ends_with(name, ".png")) {
        candidates.push_back({root_ / key, ends_with(name, ".svg")});
    } else {
        candidates.push_back({root_ / (key + ".svg"), true});
        candidates.push_back({root_ / (key + ".png"), false});
    }
    Entry entry;
    bool found = false;
    // The first file that exists decides the result. If x.svg is present but cannot be decoded,
    // x.png is not tried and the null texture is cached as an SVG entry.
    for (const auto& [file, svg] : candidates) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        entry = {load_file(file, svg), svg};
        found = true;
        break;
    }
    if (!found) log::debug("no image for resource \"{}\" under {}", key, root_.string());
    cache_[key] = entry;
    return entry.texture;
}

// Reading problems are logged here; decoding and upload problems are logged by make_texture, which
// gets the path as the name to show.
std::shared_ptr<Texture> TextureCache::load_file(const std::filesystem::path& file, bool svg) {
    std::vector<char> bytes;
    if (!read_file_bytes(file, bytes)) {
        log::error("cannot read image {}", file.string());
        return nullptr;
    }
    if (bytes.empty()) {
        log::error("cannot decode image {}: the file is empty", file.string());
        return nullptr;
    }
    return make_texture(bytes, svg, file.string());
}

std::shared_ptr<Texture> TextureCache::make_texture(const std::vector<char>& bytes, bool svg,
                                                    std::string_view source_name,
                                                    Vec2 raster_pixels) {
    if (!svg) return make_texture(bytes, svg, source_name);
    // Rounded to whole pixels and kept at 1 or more: 0.3 x 12.6 becomes 1 x 13.
    const int w = std::max(1, static_cast<int>(std::lround(raster_pixels.x)));
    const int h = std::max(1, static_cast<int>(std::lround(raster_pixels.y)));
    SurfacePtr surface;
    if (const auto resized = svg_resized({bytes.data(), bytes.size()}, {float(w), float(h)})) {
        // The resized SVG text now declares w x h as its own size, so 0, 0 rasterises it at
        // exactly that, stretched if need be.
        surface = rasterise_svg(std::vector<char>(resized->begin(), resized->end()), 0, 0);
    } else {
        // No declared size to stretch: the rasteriser fits the picture inside w x h.
        surface = rasterise_svg(bytes, w, h);
    }
    if (!surface) {
        log::error("cannot decode image {}: {}", source_name, IMG_GetError());
        return nullptr;
    }
    std::string error;
    // No source scale is passed, so source_size() equals the raster size here, unlike in the
    // overload below.
    auto texture = Texture::from_surface(renderer_, surface.get(), &error, true);
    if (!texture) log::error("cannot load image {}: {}", source_name, error);
    return texture;
}

std::shared_ptr<Texture> TextureCache::make_texture(const std::vector<char>& bytes, bool svg,
                                                    std::string_view source_name) {
    // An SVG is rasterised at svg_scale_ and the same factor goes to the texture, so source_size()
    // divides it out again; a PNG passes 1.
    SurfacePtr surface = decode(bytes, svg, svg_scale_);
    if (!surface) {
        log::error("cannot decode image {}: {}", source_name, IMG_GetError());
        return nullptr;
    }
    std::string error;
    auto texture =
        Texture::from_surface(renderer_, surface.get(), &error, true, svg ? svg_scale_ : 1);
    if (!texture) log::error("cannot load image {}: {}", source_name, error);
    return texture;
}

}  // namespace engine::render
