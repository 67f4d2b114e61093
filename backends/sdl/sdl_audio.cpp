/*
 * Turns clip names into sound by mixing prepared sample buffers in an SDL callback. open()
 * synthesises the clips at the device's rate, play() adds a voice pointing into one of them, and
 * mix() advances the voices on SDL's audio thread and removes those that are done. The voice list
 * is shared between the threads, so play() and playing() take the device lock. idle() pauses the
 * device when no voice is left, and play() wakes it.
 */
#include "backends/sdl/sdl_audio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "backends/sdl/synth.h"
#include "platform/scene_object.h"

namespace nb::sdl {

SdlAudio::~SdlAudio() { close(); }

void SdlAudio::close() {
    if (!device_) return;
    // Closing the device ends the callback, so voices_ can then be cleared without the lock.
    // tried_ stays set, so a later open() returns false.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    voices_.clear();
}

bool SdlAudio::open() {
    if (tried_) return device_ != 0;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "numblaze: no sound (%s); the game runs silent\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlAudio::mix;
    want.userdata = this;
    // Only the rate may differ from the request, so mix() can rely on mono floats. The device
    // starts paused, matching paused_.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        std::fprintf(stderr, "numblaze: no sound device (%s); the game runs silent\n", SDL_GetError());
        // Left running, SDL keeps looking for devices in the background.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    for (const char* id : {"tap", "buzz"}) clips_[id] = synthesize(id, have.freq);
    return true;
}

void SdlAudio::mix(void* self, Uint8* stream, int len) {
    auto& a = *static_cast<SdlAudio*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    // len is in bytes: 2048 bytes hold 512 samples.
    const std::size_t n = std::size_t(len) / sizeof(float);
    std::fill(out, out + n, 0.0f);
    for (Voice& v : a.voices_) {
        const std::size_t count = std::min(n, v.samples->size() - v.pos);
        for (std::size_t i = 0; i < count; ++i) out[i] += (*v.samples)[v.pos + i];
        v.pos += count;
    }
    a.voices_.erase(std::remove_if(a.voices_.begin(), a.voices_.end(),
                                   [](const Voice& v) { return v.pos >= v.samples->size(); }),
                    a.voices_.end());
    for (std::size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SdlAudio::play(const AudioSource& source) { play(source.clip); }

bool SdlAudio::play(const std::string& clip) {
    if (muted_ || !device_) return false;
    auto it = clips_.find(clip);
    if (it == clips_.end() || it->second.empty()) {
        // insert() reports whether the name is new, so each unknown one is logged once.
        if (unknown_.insert(clip).second)
            std::fprintf(stderr, "numblaze: no sound named \"%s\"\n", clip.c_str());
        return false;
    }
    SDL_LockAudioDevice(device_);
    // Never more than a handful at once: a burst of taps should not get loud.
    if (voices_.size() >= 4) voices_.erase(voices_.begin());
    // The pointer stays valid because map elements do not move and clips_ is filled only in
    // open().
    voices_.push_back({&it->second, 0});
    SDL_UnlockAudioDevice(device_);
    if (paused_) {
        SDL_PauseAudioDevice(device_, 0);
        paused_ = false;
    }
    ++started_;
    return true;
}

bool SdlAudio::playing() const {
    if (!device_) return false;
    SDL_LockAudioDevice(device_);
    const bool any = !voices_.empty();
    SDL_UnlockAudioDevice(device_);
    return any;
}

void SdlAudio::idle() {
    if (!device_ || paused_ || playing()) return;
    SDL_PauseAudioDevice(device_, 1);
    paused_ = true;
}

}  // namespace nb::sdl
