/*
 * Puts what the overlays show into spoken sentences and announces each change once. The narrator
 * is run after each frame, compares the sheet and the ads with what it remembered from the frame
 * before, speaks on a difference, and then stores the new state for the next comparison.
 */
#include "backends/common/overlay_narration.h"

#include <algorithm>
#include <cmath>

#include <fmt/compile.h>

namespace nb::backend {

namespace {
// Trims the ends, flattens line breaks and tabs to spaces and closes with a full stop unless the
// text already ends a sentence: "Join me\nnow " becomes "Join me now." Blank text gives an empty
// string, which lets the caller drop it.
std::string sentence(std::string s) {
    const auto b = s.find_first_not_of(" \n\t\r");
    if (b == std::string::npos) return {};
    s = s.substr(b, s.find_last_not_of(" \n\t\r") - b + 1);
    for (char& c : s)
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    const char last = s.back();
    return last == '.' || last == '!' || last == '?' ? s : s + ".";
}
}  // namespace

std::string sheetSentence(const ShareRequest& r) {
    const std::string title = r.chooserTitle.empty() ? "Share" : r.chooserTitle;
    std::string s = title + ".";
    if (const std::string subject = sentence(r.subject); !subject.empty()) s += " " + subject;
    if (!r.text.empty()) s += fmt::format(FMT_COMPILE(" Link: {}"), sentence(r.text));
    return s + " Copy invitation and link, or Close.";
}

std::string videoSentence(double secondsLeft) {
    // Rounds up, so 4.2 is read as 5 and zero comes only when time is up. The tiny subtraction
    // keeps rounding noise just above a whole 5 from reading as 6.
    const int seconds = std::max(0, int(std::ceil(secondsLeft - 1e-9)));
    return fmt::format(FMT_COMPILE("Test video, no real ad. Reward in {} {}. Skip video, and there is no reward."), seconds,
                       seconds == 1 ? "second" : "seconds");
}

void OverlayNarrator::after(const ShareSheet& sheet, const SimulatedAdService& ads, Announcer& to) {
    if (sheet.isOpen() && !sheetOpen_) to.announce(sheetSentence(sheet.request()));
    // A copy still under way has an empty status text and stays silent; its outcome differs from
    // the remembered status and is spoken.
    if (sheet.isOpen() && sheet.status() != status_ && !sheet.statusText().empty())
        to.announce(std::string(sheet.statusText()));
    sheetOpen_ = sheet.isOpen();
    // A closed sheet counts as idle, so the same answer is spoken again after the next opening.
    status_ = sheet.isOpen() ? sheet.status() : ShareSheet::Status::Idle;
    if (ads.videoPlaying() && !video_) to.announce(videoSentence(ads.videoLeft()));
    if (ads.interstitialShowing() && !card_) to.announce(kInterstitialSentence);
    video_ = ads.videoPlaying();
    card_ = ads.interstitialShowing();
}

}  // namespace nb::backend
