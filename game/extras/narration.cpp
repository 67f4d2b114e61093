/*
 * Watches scene objects, stored counts and the question timer, and turns what it finds into
 * sentences for the announcer. The free functions build the wording. The question and level
 * narrators each speak at most twice: the question once both answers take input, then the result,
 * judged against values kept from the first step. PanelNarrator speaks when a panel turns active,
 * ScreenNarrator once at start.
 */
#include "game/extras/narration.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/compile.h>

#include "game/state/modes.h"
#include "game/timer/question_timer.h"
#include "platform/accessible.h"

namespace nb {

namespace {

// One item stays bare, two give "3 and 5", three give "3, 5 and 2".
std::string join(const std::vector<std::string>& items) {
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) s += i + 1 == items.size() ? " and " : ", ";
        s += items[i];
    }
    return s;
}

std::string orList(const std::vector<std::string>& items) {
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) s += i + 1 == items.size() ? " or " : ", ";
        s += items[i];
    }
    return s;
}

// The digits after "die-" are the face, so "die-5" gives 5. Another sprite name gives 0, which the
// narrators take as no die and leave out.
int faceOf(const std::string& sprite) {
    return sprite.rfind("die-", 0) == 0 ? std::atoi(sprite.c_str() + 4) : 0;
}

// A die's face from what draws it.
int faceOf(const GameObject& o) {
    // A SpriteRenderer settles the matter even when its sprite is no die; the Image is read only
    // where there is no renderer.
    if (auto* sr = o.get<SpriteRenderer>()) return faceOf(sr->sprite);
    if (auto* img = o.get<Image>()) return faceOf(img->sprite);
    return 0;
}

// The number on an answer object: its own label or its card's.
std::string answerText(const GameObject* o) {
    if (!o) return {};
    if (auto* t = o->getInChildren<Text>()) return t->text;
    if (o->parent())
        if (auto* t = o->parent()->getInChildren<Text>()) return t->text;
    return {};
}

bool takesInput(const GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    auto* t = o->get<TapTarget>();
    auto* b = o->get<Button>();
    return (t && t->enabled) || (b && b->interactable);
}

// The two answers, left then right.
std::pair<std::string, std::string> answers(World& world) {
    GameObject* r = world.find("Right");
    GameObject* w = world.find("Wrong");
    if (!r || !w) return {};
    // Going by x keeps the spoken order the same as the screen's; at equal x the right answer
    // comes first.
    const bool rightFirst = r->position().x <= w->position().x;
    const std::string rt = answerText(r), wt = answerText(w);
    return rightFirst ? std::pair{rt, wt} : std::pair{wt, rt};
}

// A colon counts as an end too, so what follows it is joined by a space alone.
bool endsSentence(const std::string& s) {
    return !s.empty() && (s.back() == '.' || s.back() == '?' || s.back() == '!' || s.back() == ':');
}

bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

}  // namespace

std::string secondsPhrase(float seconds) {
    // Infinity stands for no limit and is caught first, since rounding would leave it infinite.
    if (std::isinf(seconds)) return "No time limit";
    // Singular or plural follows the rounded value: 1.04 is said as "1 second", 7.46 as "7.5
    // seconds".
    const float rounded = std::round(seconds * 10) / 10;
    return fmt::format(FMT_COMPILE("{} second{}"), rounded, rounded == 1 ? "" : "s");
}

std::string livesPhrase(std::int64_t lives) {
    // A count below zero is said like zero, so a stored counter past the limit cannot yield a
    // negative number of lives.
    if (lives <= 0) return "No lives left";
    return fmt::format(FMT_COMPILE("{} li{} left"), lives, lives == 1 ? "fe" : "ves");
}

std::string questionSentence(const std::string& intro, const std::vector<int>& faces,
                             const std::string& left, const std::string& right, float seconds) {
    std::vector<std::string> dice;
    for (int f : faces) dice.push_back(std::to_string(f));
    std::string s = intro;
    if (!endsSentence(s)) s += ".";
    s += fmt::format(FMT_COMPILE(" {} {}. Is it {} or {}? {}."), faces.size() == 1 ? "Die" : "Dice", join(dice), left, right,
                     secondsPhrase(seconds));
    return s;
}

// Walks the panel depth first, so labels are spoken in child order. Button names are gathered on
// the way and come last, as one closing sentence.
std::string panelSentence(const GameObject& panel) {
    std::string s;
    std::vector<std::string> choices;
    // underButton is handed down the tree, so a button's caption is heard among the choices and
    // not a second time as a label.
    auto visit = [&](auto&& self, const GameObject& o, bool underButton) -> void {
        if (!o.activeInHierarchy()) return;
        const bool button = o.get<Button>() != nullptr;
        // A disabled button is not offered as a choice, and its caption stays unspoken as well.
        if (button && o.get<Button>()->interactable) choices.push_back(accessibleName(o));
        if (!underButton && !button && !o.get<Unspoken>())
            if (auto* t = o.get<Text>(); t && !t->text.empty() && t->color.a > 0) {
                std::string line = sentenceCase(t->text);
                // A number or a line starting in lower case continues the line before: "Score"
                // then "12" gives "Score 12", while "Score" then "Paused" gives "Score. Paused".
                const bool goesOn = !line.empty() && ((line[0] >= 'a' && line[0] <= 'z') || isNumber(line));
                if (!s.empty()) s += goesOn && !endsSentence(s) ? " " : (endsSentence(s) ? " " : ". ");
                s += line;
            }
        for (auto* c : o.children()) self(self, *c, underButton || button);
    };
    visit(visit, panel, false);
    if (!s.empty() && !endsSentence(s)) s += ".";
    if (!choices.empty()) s += (s.empty() ? "" : " ") + orList(choices) + ".";
    return s;
}

// Runs in two steps, each done once: it waits until the question can be asked, then watches for
// the first sign of a result. asked_ and told_ keep either from being spoken again in later
// frames.
void QuestionNarrator::update() {
    const Services& c = ctx();
    if (!asked_) {
        // Asked when the player can answer and the clock runs: after the tutorial card.
        if (tutorialPanel && tutorialPanel->activeInHierarchy()) return;
        if (c.time.timeScale() <= 0 || c.time.held()) return;
        if (!takesInput(c.world.find("Right")) || !takesInput(c.world.find("Wrong"))) return;
        std::vector<std::pair<float, int>> dice;
        for (int i = 0; i < 4; ++i)
            if (GameObject* d = c.world.find("objects" + std::to_string(i) + " copy"); d && d->activeInHierarchy())
                if (const int f = faceOf(*d)) dice.emplace_back(d->position().x, f);
        // Sorting the pairs by x puts the faces in left to right order, whatever order the objects
        // are numbered in.
        std::sort(dice.begin(), dice.end());
        std::vector<int> faces;
        for (auto& d : dice) faces.push_back(d.second);
        auto* timer = Manager ? Manager->get<QuestionTimer>() : nullptr;
        const auto [left, right] = answers(c.world);
        right_ = answerText(c.world.find("Right"));
        c.announcer.announce(questionSentence(intro, faces, left, right, timer ? timer->allowedSeconds() : 0));
        // Baselines for the result: later frames compare the stored score and counter with these,
        // so they must be read before an answer can change them.
        score_ = c.prefs.getInt(scoreKey, 0);
        counter_ = c.prefs.getInt(key::Counter, 0);
        asked_ = true;
        return;
    }
    if (told_) return;
    const std::int32_t score = c.prefs.getInt(scoreKey, 0);
    const std::int32_t counter = c.prefs.getInt(key::Counter, 0);
    auto* timer = Manager ? Manager->get<QuestionTimer>() : nullptr;
    // A risen score is tested first, then a risen counter, and last a timer that is gone. The gain
    // is worked out in 64 bits so that extreme stored scores cannot overflow it; 2 to 3 gives
    // "plus 1".
    if (score > score_) {
        c.announcer.announce(fmt::format(FMT_COMPILE("Right, plus {}. Score {}."), std::int64_t(score) - score_, score));
    } else if (counter > counter_) {
        // An answer removes the timer, so a counter that rose while the timer is still there means
        // a time-out.
        const char* what = timer ? "Time is up" : "Wrong";
        c.announcer.announce(fmt::format(FMT_COMPILE("{}, it was {}. {}."), what, right_, livesPhrase(std::int64_t(kLives) - counter)));  // a stored count may be anything
    } else if (!timer) {
        c.announcer.announce(fmt::format(FMT_COMPILE("Wrong, it was {}."), right_));  // an answer that costs no life
    } else {
        return;
    }
    told_ = true;
}

void LevelNarrator::update() {
    const Services& c = ctx();
    if (!asked_) {
        if (c.time.held()) return;
        if (!takesInput(c.world.find("Right")) || !takesInput(c.world.find("Wrong"))) return;
        level_ = c.prefs.getInt(key::Levels, 1);
        // Levels count from 1 and the list from 0, so level 1 is Levels[0]. Outside the list
        // nothing is asked, and the stored level is read again next frame.
        if (level_ < 1 || std::size_t(level_) > Levels.size()) return;
        const GameObject& shown = *Levels[std::size_t(level_ - 1)];
        std::string prompt;
        std::vector<std::pair<float, int>> dice;
        for (auto* child : shown.children()) {
            // The name must end in "Prompt" with something before it; if several children match,
            // the last one with a text wins.
            if (child->name().size() > 6 && child->name().compare(child->name().size() - 6, 6, "Prompt") == 0)
                if (auto* t = child->get<Text>()) prompt = t->text;
            if (const int f = faceOf(*child)) dice.emplace_back(child->position().x, f);
        }
        std::sort(dice.begin(), dice.end());
        std::vector<int> faces;
        for (auto& d : dice) faces.push_back(d.second);
        auto* clock = timer ? timer->get<QuestionTimer>() : nullptr;
        const auto [left, right] = answers(c.world);
        right_ = answerText(c.world.find("Right"));
        c.announcer.announce(questionSentence(fmt::format(FMT_COMPILE("Level {} of {}. {}"), level_, Levels.size(), prompt),
                                              faces, left, right, clock ? clock->allowedSeconds() : 0));
        asked_ = true;
        return;
    }
    if (told_) return;
    // The stored level going up is the sign of a right answer; a miss shows as the Wrong button no
    // longer being interactable.
    if (c.prefs.getInt(key::Levels, 1) > level_) {
        c.announcer.announce(fmt::format(FMT_COMPILE("Right. On to level {}."), level_ + 1));
    } else if (GameObject* w = c.world.find("Wrong"); w && w->get<Button>() && !w->get<Button>()->interactable) {
        // The reverse of QuestionNarrator: here a missing timer means the time ran out, and one
        // still present means a wrong answer.
        const bool timedOut = !timer || !timer->get<QuestionTimer>();
        c.announcer.announce(fmt::format(FMT_COMPILE("{}, it was {}."), timedOut ? "Time is up" : "Wrong", right_));
    } else {
        return;
    }
    told_ = true;
}

// A panel open from the start (a tutorial card) is said in the first frame.
void PanelNarrator::start() { open_.assign(panels.size(), false); }

void PanelNarrator::update() {
    // open_ was sized in start(), so the list must not grow after that. A null entry counts as
    // closed.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const bool now = panels[i] && panels[i]->activeInHierarchy();
        if (now && !open_[i]) ctx().announcer.announce(panelSentence(*panels[i]));
        // Stored each frame, so a panel that closes and opens again is spoken again.
        open_[i] = now;
    }
}

void ScreenNarrator::start() { ctx().announcer.announce(sentence); }

}  // namespace nb
