#pragma once
// A runtime with an off-screen display and a camera, for tests that draw whole frames and read
// them back through save_screenshot.
#include "../render_test_support.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/display.hpp"
#include "engine/render/material.hpp"
#include "engine/render/resources.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace render_test {

/// 100 x 100 pixels (1 x 1 world unit): red top-left, green top-right, blue bottom-left,
/// white bottom-right, so turns and mirrors show.
inline const std::string quadrants_svg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
    R"(<rect x="0" y="0" width="50" height="50" fill="#ff0000"/>)"
    R"(<rect x="50" y="0" width="50" height="50" fill="#00ff00"/>)"
    R"(<rect x="0" y="50" width="50" height="50" fill="#0000ff"/>)"
    R"(<rect x="50" y="50" width="50" height="50" fill="#ffffff"/></svg>)";

/// A saved frame read back; pixels addressed like the screen (origin bottom-left, y up).
class Picture {
  public:
    explicit Picture(SDL_Surface* loaded)
        : surface_(loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0)
                          : nullptr) {
        if (loaded) SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    engine::Color at(int x, int y_up) const {
        if (x < 0 || y_up < 0 || x >= width() || y_up >= height()) return {0, 0, 0, 0};
        const int row = height() - 1 - y_up;
        const auto* line = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface_->pixels) + row * surface_->pitch);
        return color_of(line[x]);
    }
    /// Pixels brighter than `threshold` in red, in a screen rectangle.
    int bright(engine::Rect r, float threshold = 0.6f) const {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x)
                if (at(x, y).r > threshold) ++n;
        return n;
    }

  private:
    SDL_Surface* surface_;
};

/// 540 x 960 off-screen, camera at the origin seeing 16 units of height: 60 pixels per unit,
/// world (0, 0) at screen pixel (270, 480).
class RenderFrame : public ::testing::Test {
  protected:
    static constexpr float pixels_per_unit = 60;
    const engine::Color background{0.1f, 0.2f, 0.3f, 1};

    void SetUp() override {
        old_root_ = engine::Resources::root();
        engine::Resources::set_root(dir.path().string());
        engine::Material::clear_library();
        rt.activate_scene(std::make_unique<engine::Scene>("Frame", 0));
        scene = rt.scenes().active();
        engine::GameObject& eye = scene->create_object("Main Camera");
        eye.set_tag("MainCamera");
        camera = &eye.add_component<engine::Camera>();
        camera->orthographicSize = 8;
        camera->backgroundColor = background;
        engine::DisplayOptions options;
        options.headless = true;
        options.offscreen = true;
        std::string error;
        ASSERT_TRUE(engine::install_display(rt, options, error)) << error;
    }
    void TearDown() override {
        engine::Resources::set_root(old_root_);
        engine::Material::clear_library();
    }

    /// Runs one frame and reads back what it drew.
    std::unique_ptr<Picture> frame() {
        rt.run_frame(1 / 60.f);
        const std::string file = (dir.path() / "frame.png").string();
        std::string error;
        EXPECT_TRUE(engine::save_screenshot(rt, file, error)) << error;
        return std::make_unique<Picture>(IMG_Load(file.c_str()));
    }

    static int px(float world_x) { return int(270 + world_x * pixels_per_unit); }
    static int py(float world_y) { return int(480 + world_y * pixels_per_unit); }
    static engine::Color at_world(const Picture& p, float x, float y) { return p.at(px(x), py(y)); }

    TempDir dir;
    engine::Runtime rt{1};
    engine::Scene* scene = nullptr;
    engine::Camera* camera = nullptr;

  private:
    std::string old_root_;
};

}  // namespace render_test
