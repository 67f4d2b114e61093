#include "backends/sdl/speech.h"

#include <SDL.h>

#include <string>

namespace nb::sdl {

namespace {
constexpr int kSingleThread = 0;     // SPD_MODE_SINGLE
constexpr int kMessagePriority = 2;  // SPD_MESSAGE: spoken in order, never cut off by text
}  // namespace

SpeechApi loadSpeechDispatcher() {
    SpeechApi api;
    // Kept open for the program's life: the connection's own thread runs inside it.
    static void* handle = SDL_LoadObject("libspeechd.so.2");
    if (!handle) return api;
    api.open = reinterpret_cast<decltype(api.open)>(SDL_LoadFunction(handle, "spd_open"));
    api.say = reinterpret_cast<decltype(api.say)>(SDL_LoadFunction(handle, "spd_say"));
    api.close = reinterpret_cast<decltype(api.close)>(SDL_LoadFunction(handle, "spd_close"));
    return api;
}

Voice::~Voice() {
    if (connection_) api_.close(connection_);
}

bool Voice::available() {
    if (!tried_) {
        tried_ = true;
        if (api_.complete()) connection_ = api_.open("numblaze", "main", nullptr, kSingleThread);
    }
    return connection_ != nullptr;
}

void Voice::say(std::string_view text) {
    if (!available()) return;
    api_.say(connection_, kMessagePriority, std::string(text).c_str());
}

}  // namespace nb::sdl
