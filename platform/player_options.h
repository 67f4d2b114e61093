#pragma once
// What the player chose about how the game plays and looks, apart from progress: options are
// never in the preference store, so the level mode's delete-all and RESET ALL leave them be.
// Every default is the game as it always was; an option only ever adds or takes away
// something that sits beside the game's own behaviour.
//
// Hosts fill the options in from where they keep them (the desktop's settings file and the
// Options screen's own file, the browser's media queries and page storage) and listen for
// changes; game code reads them through Services::playerOptions and, from the Options screen,
// changes them the same way.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace nb {

// More time for every question clock: its own length times 1.5 or 2, or no limit at all.
enum class MoreTime { Off, OneAndHalf, Double, NoLimit };

struct PlayerOptions {
    // The game's sounds (the speaker button, the pause card's switch and the Options screen
    // all turn this one switch).
    bool sound = true;
    // No covering fade, no camera shake and no feedback animation: marks and moments appear
    // at once, in their final place, and stay as long as they would have.
    bool reducedMotion = false;
    MoreTime moreTime = MoreTime::Off;
    // Every text and symbol at 7:1 or more against what lies behind it.
    bool highContrast = false;
    // Labels half as large again, laid out to fit.
    bool largeText = false;
    // The game speaks its announcements (where the platform has a speech service).
    bool voice = false;

    friend bool operator==(const PlayerOptions&, const PlayerOptions&) = default;
};

// The factor a question clock's length is multiplied by: 1, 1.5, 2, or infinity for no limit.
float clockScale(MoreTime m);

// The options by the names scripts, the Options screen's file and the browser's page storage
// use: `sound on|off`, `reduced_motion on|off`, `more_time 1|1.5|2|none`, `high_contrast
// on|off`, `large_text on|off`, `voice on|off`.
inline constexpr std::array<std::string_view, 6> kOptionNames{
    "sound", "reduced_motion", "more_time", "high_contrast", "large_text", "voice"};
// What an option name accepts, for messages ("on or off", "1, 1.5, 2 or none").
std::string_view optionValues(std::string_view name);
// Sets `name` to `value` in `options`; false (and nothing changed) for an unknown name or a
// value the name does not take.
bool setOption(PlayerOptions& options, std::string_view name, std::string_view value);
// The value of `name` as it is written ("on", "1.5"); empty for an unknown name.
std::string optionValue(const PlayerOptions& options, std::string_view name);

// The options that differ from `defaults`, one "name value" line each: what the Options
// screen keeps, so that an option the player never changed follows its default.
std::string writeOptionLines(const PlayerOptions& options, const PlayerOptions& defaults);
// `defaults` with the lines applied. A line that is not "name value" with a known name and a
// value it takes is skipped and named in `problems` ("line 2: ..."); the rest still apply.
PlayerOptions readOptionLines(std::string_view text, PlayerOptions defaults,
                              std::string* problems = nullptr);

class PlayerOptionsService {
public:
    virtual ~PlayerOptionsService() = default;
    virtual const PlayerOptions& get() const = 0;
    // Takes effect at once (the next frame at the latest); the host hears of it and may keep it.
    virtual void set(const PlayerOptions& options) = 0;
};

// How long a question clock runs against its own length, read by the question timers and by
// nothing else of the game: they learn no more of the player's options than this.
class TimeAllowance {
public:
    virtual ~TimeAllowance() = default;
    // 1 as the game is; 1.5 or 2 with more time; infinity: no time limit (the bar stands and
    // no time-out comes).
    virtual float clockScale() const = 0;
};

}  // namespace nb
