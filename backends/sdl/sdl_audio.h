#pragma once
// Plays the synthesised sounds through an SDL audio device, mixing overlapping ones. Without a
// device the game runs silent, and says so once.
#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/services.h"

namespace nb::sdl {

class SdlAudio final : public Audio {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device (SDL's audio subsystem is started here). Safe to call again.
    bool open();
    void close();  // before SDL_Quit
    bool available() const { return device_ != 0; }
    void play(const AudioSource& source) override;
    // Plays a clip by id; false when muted, silent or unknown.
    bool play(const std::string& clip);
    void setMuted(bool muted) override { muted_ = muted; }
    bool muted() const override { return muted_; }
    // Rests the device while nothing sounds; call once per loop turn.
    void idle();
    bool playing() const;
    int started() const { return started_; }  // sounds started, for tests

private:
    struct Voice {
        const std::vector<float>* samples;
        std::size_t pos;
    };
    static void mix(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    bool tried_ = false;
    bool paused_ = true;
    bool muted_ = false;
    int started_ = 0;
    std::map<std::string, std::vector<float>, std::less<>> clips_;
    std::vector<Voice> voices_;  // touched by the audio thread under the device lock
    std::set<std::string, std::less<>> unknown_;
};

}  // namespace nb::sdl
