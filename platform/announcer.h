#pragma once
// What the game says to a player who listens: each question as a sentence that can be
// answered, each result, and each panel as it opens. The browser puts it in a polite live
// region for screen readers and, with the voice option, speaks it; the desktop speaks it with
// the voice option. The words come from the game, so every host says the same.
#include <string_view>

namespace nb {

class Announcer {
public:
    virtual ~Announcer() = default;
    virtual void announce(std::string_view sentence) = 0;
    // Whether this host has a speech service for the voice option (a screen reader's live
    // region needs none).
    virtual bool canSpeak() const = 0;
};

}  // namespace nb
