// The desktop voice over speech-dispatcher's client calls, here a recording stand-in: the
// service is asked for once, announcements are queued in order at message priority and only
// with the voice option on, and a missing service leaves the game quiet and says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sdl/speech.h"
#include "engine/session_state.h"

namespace nb::sdl {
namespace {

struct Calls {
    int opens = 0, closes = 0;
    std::vector<std::pair<int, std::string>> said;
    bool refuse = false;
};
Calls calls;
int connection = 42;

SpeechApi fake() {
    SpeechApi api;
    api.open = [](const char* client, const char*, const char*, int) -> void* {
        ++calls.opens;
        EXPECT_STREQ(client, "numblaze");
        return calls.refuse ? nullptr : &connection;
    };
    api.say = [](void* c, int priority, const char* text) {
        EXPECT_EQ(c, &connection);
        calls.said.emplace_back(priority, text);
        return 0;
    };
    api.close = [](void* c) {
        EXPECT_EQ(c, &connection);
        ++calls.closes;
    };
    return api;
}

TEST(Voice, SpeaksTheAnnouncementsInOrderOnlyWithTheVoiceOption) {
    calls = {};
    {
        Voice voice(fake());
        HeldPlayerOptions options;
        VoiceAnnouncer announcer(voice, options);
        EXPECT_TRUE(announcer.canSpeak());
        announcer.announce("Not with the voice off.");
        PlayerOptions on;
        on.voice = true;
        options.set(on);
        announcer.announce("Sum. Dice 3 and 5. Is it 8 or 4? 5 seconds.");
        announcer.announce("Right, plus 1. Score 1.");
        EXPECT_EQ(calls.opens, 1) << "the service is asked for once";
        const std::vector<std::pair<int, std::string>> want{{2, "Sum. Dice 3 and 5. Is it 8 or 4? 5 seconds."},
                                                            {2, "Right, plus 1. Score 1."}};
        EXPECT_EQ(calls.said, want);
    }
    EXPECT_EQ(calls.closes, 1);
}

TEST(Voice, WithoutTheServiceOrTheLibraryTheOptionSaysSo) {
    calls = {};
    calls.refuse = true;
    {
        Voice voice(fake());
        HeldPlayerOptions options;
        PlayerOptions on;
        on.voice = true;
        options.set(on);
        VoiceAnnouncer announcer(voice, options);
        EXPECT_FALSE(announcer.canSpeak());
        announcer.announce("Nobody hears this.");
        EXPECT_FALSE(voice.available());
        EXPECT_EQ(calls.opens, 1) << "a missing service is not asked again every time";
        EXPECT_TRUE(calls.said.empty());
    }
    EXPECT_EQ(calls.closes, 0);
    Voice none{SpeechApi{}};  // the library is not installed
    EXPECT_FALSE(none.available());
}

}  // namespace
}  // namespace nb::sdl
