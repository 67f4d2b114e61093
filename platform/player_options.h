#pragma once
// What the player chose about how the game plays and looks, apart from progress: options are
// never in the preference store, so the level mode's delete-all and RESET ALL leave them be.
// Every default is the game as it always was; an option only ever adds or takes away
// something that sits beside the game's own behaviour.
//
// Hosts fill the options in from where they keep them (the desktop's settings file, the
// browser's media queries) and may listen for changes; game code reads them through
// Services::playerOptions and, from an options screen, changes them the same way.
namespace nb {

struct PlayerOptions {
    // No covering fade, no camera shake and no feedback animation: marks and moments appear
    // at once, in their final place, and stay as long as they would have.
    bool reducedMotion = false;
    // More fields join here, each with the default that leaves the game as it is (sound,
    // more time, high contrast, large text, voice).

    friend bool operator==(const PlayerOptions&, const PlayerOptions&) = default;
};

class PlayerOptionsService {
public:
    virtual ~PlayerOptionsService() = default;
    virtual const PlayerOptions& get() const = 0;
    // Takes effect from the next frame on; the host hears of it and may keep it.
    virtual void set(const PlayerOptions& options) = 0;
};

}  // namespace nb
