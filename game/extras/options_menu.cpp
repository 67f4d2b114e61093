/*
 * Turns button presses into changes of the player options and draws the captions from those
 * options. The toggles go through change(), which stores an edited copy, calls show() and
 * announces the captions that differ. OptionsLink and onBack() work together through a session
 * note that remembers which scene to return to.
 */
#include "game/extras/options_menu.h"

#include "platform/accessible.h"

namespace nb {

OptionsLink::OptionsLink() { expose("onOptions", [this] { onOptions(); }); }

void OptionsLink::onOptions() {
    // The note holds a position in kOptionsReturns, not a scene name, so onBack() has to look it
    // up in the same list.
    for (std::size_t i = 0; i < kOptionsReturns.size(); ++i)
        if (kOptionsReturns[i] == from) ctx().notes.note(kOptionsReturnNote, std::int32_t(i));
    ctx().scenes.load(scene::Options);
}

OptionsMenu::OptionsMenu() {
    expose("onSound", [this] { onSound(); });
    expose("onReducedMotion", [this] { onReducedMotion(); });
    expose("onMoreTime", [this] { onMoreTime(); });
    expose("onHighContrast", [this] { onHighContrast(); });
    expose("onLargeText", [this] { onLargeText(); });
    expose("onVoice", [this] { onVoice(); });
    expose("onBack", [this] { onBack(); });
}

std::string moreTimeCaption(MoreTime m) {
    switch (m) {
        case MoreTime::Off: return "MORE TIME: OFF";
        // The literal is split because a hex escape takes in the hex digits that follow: unsplit,
        // the 1 of "1.5" would become part of the escape.
        case MoreTime::OneAndHalf: return "MORE TIME: \xc3\x97" "1.5";
        case MoreTime::Double: return "MORE TIME: \xc3\x97" "2";
        case MoreTime::NoLimit: return "MORE TIME: NO LIMIT";
    }
    // Reached only by a value outside the enum, which reads as off.
    return "MORE TIME: OFF";
}

namespace {
std::string onOff(const char* what, bool on) { return std::string(what) + (on ? ": ON" : ": OFF"); }
}  // namespace

void OptionsMenu::awake() { show(); }
void OptionsMenu::start() { show(); }

void OptionsMenu::show() {
    const PlayerOptions& o = ctx().playerOptions.get();
    const bool canSpeak = ctx().announcer.canSpeak();
    if (soundCaption) soundCaption->text = onOff("SOUND", o.sound);
    if (motionCaption) motionCaption->text = onOff("REDUCED MOTION", o.reducedMotion);
    if (timeCaption) timeCaption->text = moreTimeCaption(o.moreTime);
    if (contrastCaption) contrastCaption->text = onOff("HIGH CONTRAST", o.highContrast);
    if (textCaption) textCaption->text = onOff("LARGE TEXT", o.largeText);
    if (voiceCaption) voiceCaption->text = canSpeak ? onOff("VOICE", o.voice) : "VOICE: NOT AVAILABLE";
    // Without speech the button is disabled and its caption says so, whatever the stored voice
    // option is.
    if (voiceButton) voiceButton->interactable = canSpeak;
    if (voiceMissing) voiceMissing->setActive(!canSpeak);
}

// Takes the edit as a callable on a copy of the options. What to announce is found by comparing
// captions before and after, so an edit that leaves the wording alone says nothing.
template <class F>
void OptionsMenu::change(F&& f) {
    const std::array<Text*, 6> captions{soundCaption, motionCaption, timeCaption,
                                        contrastCaption, textCaption, voiceCaption};
    // A caption that is not wired keeps an empty entry here and is skipped again when the texts
    // are compared.
    std::array<std::string, 6> before;
    for (std::size_t i = 0; i < captions.size(); ++i)
        if (captions[i]) before[i] = captions[i]->text;
    PlayerOptions o = ctx().playerOptions.get();
    f(o);
    ctx().playerOptions.set(o);
    show();
    // Say what changed, in the words of its button.
    for (std::size_t i = 0; i < captions.size(); ++i)
        if (captions[i] && captions[i]->text != before[i])
            ctx().announcer.announce(sentenceCase(captions[i]->text) + ".");
}

void OptionsMenu::onSound() {
    change([](PlayerOptions& o) { o.sound = !o.sound; });
}
void OptionsMenu::onReducedMotion() {
    change([](PlayerOptions& o) { o.reducedMotion = !o.reducedMotion; });
}
void OptionsMenu::onMoreTime() {
    change([](PlayerOptions& o) {
        // Each press moves one step: off, 1.5, 2, no limit, then off again.
        o.moreTime = o.moreTime == MoreTime::Off          ? MoreTime::OneAndHalf
                     : o.moreTime == MoreTime::OneAndHalf ? MoreTime::Double
                     : o.moreTime == MoreTime::Double     ? MoreTime::NoLimit
                                                          : MoreTime::Off;
    });
}
void OptionsMenu::onHighContrast() {
    change([](PlayerOptions& o) { o.highContrast = !o.highContrast; });
}
void OptionsMenu::onLargeText() {
    // Must come before the load, so that the rebuilt screen finds the new text size already
    // stored.
    change([](PlayerOptions& o) { o.largeText = !o.largeText; });
    // The screen's own layout follows the text size: built again, at once.
    ctx().scenes.load(scene::Options);
}
void OptionsMenu::onVoice() {
    // Guards the handler as well as the button, so the option cannot change where there is no
    // speech.
    if (!ctx().announcer.canSpeak()) return;
    change([](PlayerOptions& o) { o.voice = !o.voice; });
}

void OptionsMenu::onBack() {
    // The note is read but not cleared, so it outlasts the reload in onLargeText().
    const auto back = ctx().notes.recall(kOptionsReturnNote);
    // A missing, negative or too large index leads to the main menu instead of reading outside the
    // list.
    const bool known = back && *back >= 0 && std::size_t(*back) < kOptionsReturns.size();
    ctx().scenes.load(known ? kOptionsReturns[std::size_t(*back)] : scene::MainMenu);
}

}  // namespace nb
