#pragma once
// Helpers shared by the render tests: a temporary resource folder, small generated PNGs and
// colour comparisons with a tolerance for filtering and rounding.
#include "engine/math/vec.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace render_test {

class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("grabline-render-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, const std::string& bytes) const {
        const auto file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

  private:
    std::filesystem::path path_;
};

/// Writes a PNG whose pixel (x, y) (y down, as in the file) is `argb(x, y)`.
inline bool write_png(const std::filesystem::path& file, int w, int h,
                      const std::function<std::uint32_t(int, int)>& argb) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = argb(x, y);
    }
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline constexpr std::uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF,
                               white = 0xFFFFFFFF, clear_pixel = 0x00000000;

/// A 32x32 image with four coloured quadrants: red top-left, green top-right, blue
/// bottom-left, white bottom-right; any turn or mirror shows.
inline std::uint32_t quadrants(int x, int y) {
    if (y < 16) return x < 16 ? red : green;
    return x < 16 ? blue : white;
}

inline engine::Color color_of(std::uint32_t argb) {
    return {float((argb >> 16) & 0xFF) / 255, float((argb >> 8) & 0xFF) / 255,
            float(argb & 0xFF) / 255, float(argb >> 24) / 255};
}

inline bool near(engine::Color a, engine::Color b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string describe(engine::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

}  // namespace render_test
