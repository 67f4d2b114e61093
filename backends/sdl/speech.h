#pragma once
// The desktop's voice: speech-dispatcher, through its client library libspeechd, loaded when
// it is first wanted. speech-dispatcher is the speech service a Debian desktop runs for its
// screen reader (Orca speaks through it), so the game speaks in the voice, language and rate
// the player set up there and queues behind the screen reader instead of talking over it;
// espeak-ng's library alone would bring a second, unconfigured voice. Where the library or the
// service is missing the game plays on, and the Options screen says the voice is not there.
#include <memory>
#include <string_view>

#include "platform/announcer.h"
#include "platform/player_options.h"

namespace nb::sdl {

// The few calls of libspeechd the game makes (its own declarations, so no header is needed
// to build; the ABI is libspeechd.so.2's).
struct SpeechApi {
    void* (*open)(const char* client, const char* connection, const char* user, int mode) = nullptr;
    int (*say)(void* connection, int priority, const char* text) = nullptr;
    void (*close)(void* connection) = nullptr;
    bool complete() const { return open && say && close; }
};

// libspeechd.so.2 when it is installed; an incomplete table otherwise.
SpeechApi loadSpeechDispatcher();

class Voice {
public:
    explicit Voice(SpeechApi api) : api_(api) {}
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;
    // Whether speech works here: the library is there and the service answered (asked once).
    bool available();
    // Queued after what is being said (speech-dispatcher's message priority).
    void say(std::string_view text);

private:
    SpeechApi api_;
    void* connection_ = nullptr;
    bool tried_ = false;
};

// The game's announcements, spoken when the player's voice option is on.
class VoiceAnnouncer final : public Announcer {
public:
    VoiceAnnouncer(Voice& voice, const PlayerOptionsService& options) : voice_(voice), options_(options) {}
    void announce(std::string_view sentence) override {
        if (options_.get().voice && voice_.available()) voice_.say(sentence);
    }
    bool canSpeak() const override { return voice_.available(); }

private:
    Voice& voice_;
    const PlayerOptionsService& options_;
};

}  // namespace nb::sdl
