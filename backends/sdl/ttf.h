#pragma once
// SDL2_ttf, loaded when the first text is needed rather than when the program starts: it
// brings FreeType, HarfBuzz and GLib along, and loading those before the window is up would
// keep the player waiting for a blank screen. Only the few calls the painter makes.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace nb::sdl::ttf {

// Loads the library and starts it; safe to call again. False with a message in `error`.
bool load(std::string& error);
bool loaded();
void unload();  // before SDL_Quit

TTF_Font* openFont(SDL_RWops* src, int pixelSize);  // takes `src` over
void closeFont(TTF_Font* font);
void setHinting(TTF_Font* font, int hinting);
void setWrappedAlign(TTF_Font* font, int align);
SDL_Surface* renderWrapped(TTF_Font* font, const char* text, SDL_Color color, Uint32 wrapPx);

}  // namespace nb::sdl::ttf
