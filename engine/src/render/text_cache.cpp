/*
 * Renders strings to textures and keeps the recently used ones. Creation reads the font into
 * memory, starts SDL_ttf and checks that one size opens. A request is looked up by size, alignment
 * and text; a miss opens the font size if needed, draws the string and stores the texture. The
 * lookup table holds iterators into the recency list, so an entry must enter and leave both
 * together.
 */
#include "render/text_cache.hpp"

#include "engine/core/log.hpp"
#include "render/file_bytes.hpp"
#include "render/system_font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine::render {
namespace {

// Fonts per size are small but each holds glyph caches; a game uses a handful of sizes.
constexpr std::size_t max_open_fonts = 16;

int wrapped_align(TextAlign a) {
    switch (a) {
        case TextAlign::left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::right:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

std::unique_ptr<TextCache> TextCache::create(Renderer& renderer, std::string* error,
                                             const std::string& font_file,
                                             std::size_t max_strings) {
    std::string file = font_file;
    if (file.empty()) {
        file = find_system_font(error);
        if (file.empty()) return nullptr;
    }
    std::vector<char> bytes;
    if (!read_file_bytes(file, bytes) || bytes.empty()) {
        if (error) *error = "cannot read font file " + file;
        return nullptr;
    }
    if (TTF_Init() != 0) {
        if (error) *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    // From here the cache's destructor makes the TTF_Quit that matches TTF_Init, so the failure
    // path below needs no cleanup. The limit is at least 1, so the newest string is not evicted at
    // once.
    std::unique_ptr<TextCache> cache(new TextCache(renderer, std::move(file), std::move(bytes),
                                                   std::max<std::size_t>(1, max_strings)));
    // Open one size now so an unreadable font is refused here rather than at the first draw.
    if (!cache->font(16)) {
        if (error) *error = "cannot open font " + cache->font_file_ + ": " + TTF_GetError();
        return nullptr;
    }
    return cache;
}

TextCache::TextCache(Renderer& renderer, std::string font_file, std::vector<char> font_bytes,
                     std::size_t max_strings)
    : renderer_(renderer),
      font_file_(std::move(font_file)),
      font_bytes_(std::move(font_bytes)),
      max_strings_(max_strings) {}

TextCache::~TextCache() {
    lru_.clear();
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();  // reference counted by SDL_ttf
}

// The pointer stays owned by fonts_ and is good until a later call evicts that size, so use it at
// once and do not store it.
TTF_Font* TextCache::font(int pixel_size) {
    pixel_size = std::clamp(pixel_size, min_pixel_size, max_pixel_size);
    if (auto it = fonts_.find(pixel_size); it != fonts_.end()) return it->second;
    if (fonts_.size() >= max_open_fonts) {
        // Rendered strings do not need their font any more; drop the size furthest away.
        auto victim = std::max_element(fonts_.begin(), fonts_.end(), [&](auto& a, auto& b) {
            // With 16 sizes open from 10 to 40, asking for 9 closes 40.
            return std::abs(a.first - pixel_size) < std::abs(b.first - pixel_size);
        });
        TTF_CloseFont(victim->second);
        fonts_.erase(victim);
    }
    // The font reads font_bytes_ in place, so those bytes must not change or move while a font is
    // open. The argument 1 below hands the stream to SDL_ttf, which closes it even if opening
    // fails.
    SDL_RWops* rw = SDL_RWFromConstMem(font_bytes_.data(), static_cast<int>(font_bytes_.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixel_size) : nullptr;
    if (!f) return nullptr;
    fonts_.emplace(pixel_size, f);
    return f;
}

std::shared_ptr<Texture> TextCache::render(std::string_view utf8, int pixel_size, TextAlign align) {
    if (utf8.empty()) return nullptr;
    // Clamping before the key is built lets requests for 600 and 512 share one entry.
    pixel_size = std::clamp(pixel_size, min_pixel_size, max_pixel_size);
    key_.clear();
    key_ += std::to_string(pixel_size);  // short enough to need no allocation
    key_ += '|';
    key_ += char('0' + static_cast<int>(align));
    key_ += '|';
    // Left-aligned "Hi" at 16 pixels gives "16|0|Hi". The text comes last, so a '|' inside it
    // cannot make two keys collide.
    key_ += utf8;
    if (auto it = by_key_.find(key_); it != by_key_.end()) {
        // Splicing relinks the node without copying it, so the iterators in by_key_ stay valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->texture;
    }

    TTF_Font* f = font(pixel_size);
    if (!f) {
        log::error("cannot open font {} at {} px: {}", font_file_, pixel_size, TTF_GetError());
        return nullptr;
    }
    // The alignment is a setting of the font, shared by all strings of that size, so it is set
    // before each rendering.
    TTF_SetFontWrappedAlign(f, wrapped_align(align));
    const std::string text(utf8);  // SDL_ttf wants a terminated string
    // Wrap length 0: break only at the text's own newlines.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) {
        log::error("cannot render text \"{}\" with {}: {}", text, font_file_, TTF_GetError());
        return nullptr;
    }
    std::string error;
    auto texture = Texture::from_surface(renderer_, surface, &error, /*outline_capable=*/false);
    SDL_FreeSurface(surface);
    if (!texture) {
        log::error("cannot make a texture for text \"{}\": {}", text, error);
        return nullptr;
    }

    lru_.push_front({key_, texture});
    by_key_.emplace(key_, lru_.begin());
    while (lru_.size() > max_strings_) {
        // The key lives in the node that pop_back destroys, so the table entry goes first. Callers
        // holding the evicted texture keep it alive.
        by_key_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return texture;
}

// Leaves the string cache alone, but goes through font() and so may open one size and close
// another.
Vec2 TextCache::measure(std::string_view utf8, int pixel_size) {
    TTF_Font* f = font(pixel_size);
    if (!f || utf8.empty()) return {};
    int w = 0, h = 0;
    const std::string text(utf8);
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
        log::error("cannot measure text \"{}\": {}", text, TTF_GetError());
        return {};
    }
    return {float(w), float(h)};
}

}  // namespace engine::render
