#pragma once
// Text rendered with SDL_ttf into textures: one font file, fonts opened per pixel size, and
// the most recently used strings kept as textures.
#include "engine/math/vec.hpp"
#include "render/texture.hpp"

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

class Renderer;

enum class TextAlign { left, center, right };

class TextCache {
  public:
    /// `font_file` empty: the system font (see find_system_font). Null with a message in
    /// `error` when the font cannot be found or read.
    static std::unique_ptr<TextCache> create(Renderer& renderer, std::string* error,
                                             const std::string& font_file = {},
                                             std::size_t max_strings = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// White text on transparent, to be tinted when drawn; lines split at '\n' are aligned
    /// with `align`. Null for empty text or when rendering fails (logged).
    std::shared_ptr<Texture> render(std::string_view utf8, int pixel_size, TextAlign align);
    /// Pixel size of the one-line text as render() would draw it.
    Vec2 measure(std::string_view utf8, int pixel_size);

    const std::string& font_file() const { return font_file_; }
    std::size_t cached_strings() const { return lru_.size(); }
    std::size_t max_strings() const { return max_strings_; }

    /// Sizes outside this range are clamped.
    static constexpr int min_pixel_size = 1;
    static constexpr int max_pixel_size = 512;

  private:
    TextCache(Renderer& renderer, std::string font_file, std::vector<char> font_bytes,
              std::size_t max_strings);
    TTF_Font* font(int pixel_size);

    struct Entry {
        std::string key;
        std::shared_ptr<Texture> texture;
    };

    Renderer& renderer_;
    std::string font_file_;
    std::vector<char> font_bytes_;  // fonts read from memory: one file read for all sizes
    std::size_t max_strings_;
    std::map<int, TTF_Font*> fonts_;
    std::list<Entry> lru_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> by_key_;
    std::string key_;  // reused: looking up a cached string allocates nothing
};

}  // namespace engine::render
