/*
 * Reaches SDL2_ttf through a table of function pointers filled at run time. load() must succeed
 * before the other wrappers are of use, and unload() empties the table again so that a later
 * load() can start over.
 */
#include "backends/sdl/ttf.h"

#include <utility>

namespace nb::sdl::ttf {

namespace {

// `init` doubles as the loaded flag, so load() sets it last.
struct Api {
    void* handle = nullptr;
    int (*init)() = nullptr;
    void (*quit)() = nullptr;
    TTF_Font* (*openFontRW)(SDL_RWops*, int, int) = nullptr;
    void (*closeFont)(TTF_Font*) = nullptr;
    void (*setHinting)(TTF_Font*, int) = nullptr;
    void (*setWrappedAlign)(TTF_Font*, int) = nullptr;
    SDL_Surface* (*renderWrapped)(TTF_Font*, const char*, SDL_Color, Uint32) = nullptr;
};
Api api;

// On failure `error` names the symbol; the && chain in load() stops there, so the first missing
// one is reported.
template <class F>
bool bind(F& fn, const char* name, std::string& error) {
    fn = reinterpret_cast<F>(SDL_LoadFunction(api.handle, name));
    if (!fn) error = std::string("SDL2_ttf has no ") + name;
    return fn != nullptr;
}

}  // namespace

bool loaded() { return api.init != nullptr; }

bool load(std::string& error) {
    if (loaded()) return true;
    for (const char* name : {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"})
        if ((api.handle = SDL_LoadObject(name))) break;
    if (!api.handle) {
        error = std::string("cannot load SDL2_ttf: ") + SDL_GetError();
        return false;
    }
    bool ok = bind(api.quit, "TTF_Quit", error) && bind(api.openFontRW, "TTF_OpenFontRW", error) &&
         bind(api.closeFont, "TTF_CloseFont", error) && bind(api.setHinting, "TTF_SetFontHinting", error) &&
         bind(api.setWrappedAlign, "TTF_SetFontWrappedAlign", error) &&
         bind(api.renderWrapped, "TTF_RenderUTF8_Blended_Wrapped", error);
    // Held in a local until TTF_Init succeeds, so loaded() stays false on every failure path.
    int (*init)() = nullptr;
    ok = ok && bind(init, "TTF_Init", error);
    if (ok && init() != 0) {
        error = std::string("cannot start SDL2_ttf: ") + SDL_GetError();
        ok = false;
    }
    if (!ok) {
        // Clears the table along with the library, leaving no pointers into unmapped code.
        SDL_UnloadObject(api.handle);
        api = Api{};
        return false;
    }
    api.init = init;
    return true;
}

// TTF_Quit lives in the library, so it has to run before the unload. Close fonts first: afterwards
// closeFont() does nothing.
void unload() {
    if (!loaded()) return;
    api.quit();
    SDL_UnloadObject(api.handle);
    api = Api{};
}

TTF_Font* openFont(SDL_RWops* src, int pixelSize) {
    if (!loaded()) {
        SDL_RWclose(src);
        return nullptr;
    }
    // The 1 hands the stream to SDL2_ttf, which closes it; the early return above closes it
    // itself, so the caller never does.
    return api.openFontRW(src, 1, pixelSize);
}
void closeFont(TTF_Font* f) {
    if (loaded() && f) api.closeFont(f);
}
// This and the two wrappers below do not check the table: call them only while the library is
// loaded.
void setHinting(TTF_Font* f, int h) { api.setHinting(f, h); }
void setWrappedAlign(TTF_Font* f, int a) { api.setWrappedAlign(f, a); }
SDL_Surface* renderWrapped(TTF_Font* f, const char* text, SDL_Color c, Uint32 wrap) {
    return api.renderWrapped(f, text, c, wrap);
}

}  // namespace nb::sdl::ttf
