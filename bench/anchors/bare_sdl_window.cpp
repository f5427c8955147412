// The yardstick for the game's start: a bare SDL2 program that does the least a game window
// needs to show its first frame — opens a 540x960 window with the software renderer (or, with
// --headless, draws into memory), loads one picture (a level background, rasterised at the
// window's size) and a font found through fontconfig, draws them once, and exits.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kWidth = 540, kHeight = 960;

std::string find_font() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* value = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
        file = reinterpret_cast<const char*>(value);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

int fail(const char* what) {
    std::fprintf(stderr, "bare_sdl_window: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
    const std::string picture = std::string(GRABLINE_CONTENT_DIR) + "/resources/Level/bg_night.svg";

    // The software renderer on the window's own framebuffer, as the game asks for: without the
    // second hint SDL would put the window's pixels through OpenGL (and load a GL driver).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(headless ? 0 : SDL_INIT_VIDEO) != 0) return fail("SDL_Init");
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    } else {
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                  kHeight, 0);
        if (!window) return fail("SDL_CreateWindow");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) return fail("SDL_CreateRenderer");

    SDL_RWops* file = SDL_RWFromFile(picture.c_str(), "rb");
    SDL_Surface* image = file ? IMG_LoadSizedSVG_RW(file, kWidth, kHeight) : nullptr;
    if (file) SDL_RWclose(file);
    if (!image) return fail("loading the picture");
    SDL_Texture* background = SDL_CreateTextureFromSurface(renderer, image);

    if (TTF_Init() != 0) return fail("TTF_Init");
    TTF_Font* font = TTF_OpenFont(find_font().c_str(), 48);
    if (!font) return fail("opening the font");
    SDL_Surface* words = TTF_RenderUTF8_Blended(font, "LEVEL 01", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = words ? SDL_CreateTextureFromSurface(renderer, words) : nullptr;

    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, background, nullptr, nullptr);
    if (text) {
        const SDL_Rect at{(kWidth - words->w) / 2, 60, words->w, words->h};
        SDL_RenderCopy(renderer, text, nullptr, &at);
    }
    SDL_RenderPresent(renderer);
    if (window) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }

    SDL_DestroyTexture(text);
    SDL_FreeSurface(words);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyTexture(background);
    SDL_FreeSurface(image);
    SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
