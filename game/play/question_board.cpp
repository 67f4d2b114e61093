/*
 * Puts a mode's question on screen and runs its clock. ask clears the last question's copies,
 * dresses the board in the mode's caption, builds the question and unlocks the answers; startClock
 * then sets the time, and tick counts it down. Random draws can pass through a recorder and later
 * a replay, so a question can be built again from the same numbers. sentence reads the board as it
 * stands, so it belongs after both ask and startClock.
 */
#include "game/play/question_board.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/extras/narration.h"
#include "platform/accessible.h"

#include "platform/fault.h"
#include "platform/required.h"

namespace nb {

namespace {

// The world as the generator sees it, noting the copies it makes so that the next question
// can take them away.
class CopyNotingWorld final : public World {
public:
    // Holds references only, so it must not outlive the world or the list; ask makes one just for
    // the build.
    CopyNotingWorld(World& world, std::vector<GameObject*>& made) : world_(world), made_(made) {}
    GameObject* find(std::string_view name) override { return world_.find(name); }
    GameObject& instantiate(const GameObject& original) override {
        GameObject& copy = world_.instantiate(original);
        made_.push_back(&copy);
        return copy;
    }
    GameObject& mainCamera() override { return world_.mainCamera(); }
    GameObject* selected() override { return world_.selected(); }
    void setSelected(GameObject* object) override { world_.setSelected(object); }

private:
    World& world_;
    std::vector<GameObject*>& made_;
};

}  // namespace

// Passes the source's draw on unchanged and notes it. A double holds any int32 or float exactly,
// so one list serves both kinds.
std::int32_t DrawRecorder::range(std::int32_t lo, std::int32_t hi) {
    const std::int32_t v = source_.range(lo, hi);
    draws_.push_back(v);
    return v;
}

float DrawRecorder::range(float a, float b) {
    const float v = source_.range(a, b);
    draws_.push_back(v);
    return v;
}

// Gives the noted draws back in order, so the generator must make the same calls as before. The
// upper bound is exclusive: for 0 and 6 the value is held to 0 to 5. When the draws run out it
// gives lo.
std::int32_t DrawReplay::range(std::int32_t lo, std::int32_t hi) {
    if (next_ >= draws_.size()) return lo;
    return std::clamp(std::int32_t(draws_[next_++]), lo, std::max(lo, hi - 1));
}

float DrawReplay::range(float a, float b) {
    if (next_ >= draws_.size()) return std::min(a, b);
    return std::clamp(float(draws_[next_++]), std::min(a, b), std::max(a, b));
}

BuiltQuestion QuestionBoard::ask(const PlayMode& mode, Tier size, Random& random, World& world, Log& log) {
    // The last question's copies are switched off, not destroyed, before the list is emptied for
    // the new ones.
    for (GameObject* o : shown_) o->setActive(false);
    shown_.clear();
    const ModeCaption& caption = captionOf(mode);
    if (modeName) {
        modeName->text = caption.name;
        modeName->color = caption.accent;
    }
    if (prompt) {
        prompt->gameObject().setActive(true);
        // Remembers the scene's own colour on the first ask, since practice recolours the prompt
        // after a right answer and each later ask must put it back.
        if (!promptColor_) promptColor_ = prompt->color;
        prompt->text = caption.prompt;
        prompt->color = *promptColor_;
    }
    if (timeBar) timeBar->color = Color{caption.accent.r, caption.accent.g, caption.accent.b, timeBar->color.a};

    DiceBoard board;
    board.faces = std::int32_t(dice.size());
    board.objects = objects;
    board.diceSprites = diceSprites;
    board.right = RightText;
    board.wrong = Wrongtext;
    board.slots = testText;
    board.spread = spread;
    CopyNotingWorld noting(world, shown_);
    BuiltQuestion q = buildQuestion(mode.generator, size, board, {random, noting, log});
    asked_ = &mode;
    // The last answer locked the buttons, so each new question has to open them again.
    lockAnswers(world, false);
    elapsed_ = 0;
    return q;
}

const ModeCaption& QuestionBoard::captionOf(const PlayMode& mode) const {
    NB_REQUIRE(!captions.empty(), "scene fault: the question board has no mode captions");
    // Compared by address, so the mode must be the very table entry the caption points to; a copy
    // would get the first caption.
    for (const ModeCaption& c : captions)
        if (c.mode == &mode) return c;
    return captions.front();
}

void QuestionBoard::startClock(std::optional<float> seconds, const TimeAllowance& allowance) {
    if (seconds) {
        // A scale of 1.5 turns 8 s into 12. A result that is not finite means no clock at all, and
        // the slider is hidden.
        const float stretched = *seconds * allowance.clockScale();
        seconds = std::isfinite(stretched) ? std::optional<float>(stretched) : std::nullopt;
    }
    clock_ = seconds;
    limit_ = seconds.value_or(0);
    if (slider) slider->setActive(seconds.has_value());
    if (timeBar) timeBar->setFillAmount(1);
}

float QuestionBoard::allowedSeconds() const {
    return clock_ ? limit_ : std::numeric_limits<float>::infinity();
}

std::string QuestionBoard::sentence(const std::vector<std::int32_t>& faces) const {
    std::vector<int> values;
    // Faces are counted from 0, so face 0 is spoken as 1.
    for (std::int32_t f : faces) values.push_back(f + 1);
    // The numbers as they stand on screen, left first.
    const bool rightLeft = RightText->gameObject().position().x < Wrongtext->gameObject().position().x;
    const std::string& left = rightLeft ? RightText->text : Wrongtext->text;
    const std::string& right = rightLeft ? Wrongtext->text : RightText->text;
    const std::string intro = asked_ ? sentenceCase(captionOf(*asked_).name) : std::string();
    return questionSentence(intro, values, left, right, allowedSeconds());
}

bool QuestionBoard::tick(float dt) {
    // Counted even without a clock, because untimed answers have a time too.
    elapsed_ += dt;
    if (!clock_) return false;
    *clock_ -= dt;
    // The share of the full time still left: 3 s of 8 fills 0.375 of the bar.
    if (timeBar) timeBar->setFillAmount(limit_ > 0 ? *clock_ / limit_ : 0);
    if (*clock_ > 0) return false;
    // Clearing the clock makes the time-out come once; later ticks return false.
    clock_.reset();
    return true;
}

void QuestionBoard::lockAnswers(World& world, bool locked) {
    // The buttons are looked up by these names, so renaming them in the scene breaks locking.
    for (const char* name : {"Right", "Wrong"}) requireComponent<TapTarget>(world, name).enabled = !locked;
}

// Gives pointers into the table, not copies, which captionOf needs to match a mode.
std::vector<const PlayMode*> menuModes() {
    std::vector<const PlayMode*> out;
    for (const PlayMode& m : kPlayModes)
        if (!m.menuHandler.empty()) out.push_back(&m);
    return out;
}

}  // namespace nb
