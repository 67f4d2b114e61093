/*
 * Runs practice as blocks of questions. nextQuestion asks one through the board, or shows the
 * summary once the block is full; answer closes it, keeps the record, and then either waits
 * briefly or shows the worked answer until goOn. open_ is true only between those two, and clicks
 * and the clock both go through answer, so one question gets one outcome. Choices from the setup
 * card are applied by practiceStart, and record_ follows the mode across blocks until closeRecord.
 */
#include "game/play/practice_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/play/worked_answer.h"
#include "platform/fault.h"

namespace nb {

namespace {
// Indexed by size_, as are the handler names below and the size chips, so all three must keep the
// same order.
constexpr Tier kSizeTiers[PracticeController::kSizes] = {Tier::TwoDice, Tier::ThreeDice, Tier::FourDice};
constexpr const char* kSizeHandlers[PracticeController::kSizes] = {"pickTwoDice", "pickThreeDice", "pickFourDice"};

// The session's last choices, so that coming back to Practice goes on with them.
constexpr std::string_view kNoteMode = "practice.mode";
constexpr std::string_view kNoteSize = "practice.size";
constexpr std::string_view kNotePace = "practice.pace";

int diceOf(Tier t) { return t == Tier::TwoDice ? 2 : t == Tier::ThreeDice ? 3 : 4; }
}  // namespace

// Builds the caption for the current choices. %g drops needless zeros, so 5 gives "5 S CLOCK" and
// 2.5 gives "2.5 S CLOCK".
std::string practiceChoiceText(const std::string& modeName, int dice, PracticeController::Pace pace,
                               float modeSeconds) {
    std::string clock;
    switch (pace) {
        case PracticeController::Pace::Untimed: clock = "NO CLOCK"; break;
        case PracticeController::Pace::Relaxed: clock = "8 S CLOCK"; break;
        case PracticeController::Pace::ModeClock: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g S CLOCK", double(modeSeconds));
            clock = buf;
            break;
        }
    }
    // The two escaped bytes are a middle dot in UTF-8. The space after them also ends the escape,
    // which would otherwise take in a following hex digit.
    return modeName + " \xc2\xb7 " + std::to_string(dice) + " DICE \xc2\xb7 " + clock;
}

// Takes a copy, so sorting leaves the block's answer order alone. The early return matters, as the
// even case reads the element before the middle. Times of 1200 and 1500 give 1350, rounded up to
// "1.4 s".
std::string medianText(std::vector<std::int32_t> ms) {
    if (ms.empty()) return "-";
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : (double(ms[n / 2 - 1]) + ms[n / 2]) / 2;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", std::floor(median / 100 + 0.5) / 10);
    return buf;
}

PracticeController::PracticeController() : modes_(menuModes()) {
    expose("RightClicked", [this] { RightClicked(); });
    expose("WrongClicked", [this] { WrongClicked(); });
    expose("goOn", [this] { goOn(); });
    expose("keepGoing", [this] { keepGoing(); });
    expose("retryMissed", [this] { retryMissed(); });
    expose("onHome", [this] { onHome(); });
    expose("openSetup", [this] { openSetup(); });
    expose("practiceStart", [this] { practiceStart(); });
    // The handler name is "pick" and the mode's scene name, so the chips' scene data must match
    // that. The index is captured by value because the loop variable is gone when a click arrives.
    for (std::size_t i = 0; i < modes_.size(); ++i)
        expose("pick" + std::string(modes_[i]->scene), [this, i] { pickMode(int(i)); });
    for (std::size_t i = 0; i < kSizes; ++i) expose(kSizeHandlers[i], [this, i] { pickSize(int(i)); });
    expose("paceUntimed", [this] { pickPace(Pace::Untimed); });
    expose("paceRelaxed", [this] { pickPace(Pace::Relaxed); });
    expose("paceModeClock", [this] { pickPace(Pace::ModeClock); });
}

Tier PracticeController::size() const { return kSizeTiers[size_]; }

void PracticeController::start() {
    const SessionNotes& notes = ctx().notes;
    // Notes are plain numbers, so they are clamped before being used as indexes or cast to a Pace.
    // With no note the first choice is taken.
    mode_ = std::clamp(notes.recall(kNoteMode).value_or(0), 0, int(modes_.size()) - 1);
    size_ = std::clamp(notes.recall(kNoteSize).value_or(0), 0, int(kSizes) - 1);
    pace_ = Pace(std::clamp(notes.recall(kNotePace).value_or(0), 0, 2));
    // A visit that ended without its way home (the game was closed) is over.
    for (PlayRecord r : ctx().history.records()) {
        // r is a copy; the change counts only once it is handed to keep. Runs, daily attempts and
        // finished practices are left as they are.
        if (r.kind != PlayKind::Practice || r.finished) continue;
        r.finished = true;
        ctx().history.keep(r);
    }
    showChoices();
    newBlock(kBlock);
    nextQuestion();
}

void PracticeController::update() {
    // Without an open question the board is not ticked, so waiting, the worked answer and the
    // summary add nothing to an answer time.
    if (!open_) return;
    if (board.tick(ctx().time.deltaTime())) answer(Outcome::TimeOut);
}

void PracticeController::showChoices() {
    const PlayMode& m = mode();
    setupText->text = practiceChoiceText(board.captionOf(m).name, diceOf(size()), pace_, m.timer.maxTime);
    for (std::size_t i = 0; i < modeChips.size(); ++i) modeChips[i]->color = int(i) == mode_ ? chipOn : chipOff;
    for (std::size_t i = 0; i < kSizes; ++i) sizeChips[i]->color = int(i) == size_ ? chipOn : chipOff;
    for (std::size_t i = 0; i < paceChips.size(); ++i) paceChips[i]->color = int(i) == int(pace_) ? chipOn : chipOff;
}

// A pick takes effect on the choices at once but leaves the question on the table alone;
// practiceStart decides whether to replace it.
void PracticeController::pickMode(int index) {
    mode_ = index;
    ctx().notes.note(kNoteMode, index);
    showChoices();
}

void PracticeController::pickSize(int index) {
    size_ = index;
    ctx().notes.note(kNoteSize, index);
    showChoices();
}

void PracticeController::pickPace(Pace p) {
    pace_ = p;
    ctx().notes.note(kNotePace, int(p));
    showChoices();
}

void PracticeController::openSetup() {
    // Picks overwrite the choices directly, so this snapshot is the only way to tell later whether
    // anything changed. Picking another mode and then the first one again counts as no change.
    setupFrom_[0] = mode_;
    setupFrom_[1] = size_;
    setupFrom_[2] = int(pace_);
    setupPanel->setActive(true);
    // The clock waits while the player chooses.
    ctx().time.setHeld(true);
}

void PracticeController::practiceStart() {
    setupPanel->setActive(false);
    ctx().time.setHeld(false);
    const bool changed = setupFrom_[0] != mode_ || setupFrom_[1] != size_ || setupFrom_[2] != int(pace_);
    // Nothing changed, so the same question goes on from where its clock was held.
    if (!changed) return;
    // A question of the new kind at once; the one on the table was not answered and does not count.
    if (setupFrom_[0] != mode_) closeRecord();
    retry_.clear();
    workedPanel->setActive(false);
    summaryPanel->setActive(false);
    newBlock(kBlock);
    nextQuestion();
}

void PracticeController::newBlock(int size) {
    block_ = Block{};
    block_.size = size;
}

// Asks the next question or ends the block. The order inside matters: the board builds the
// question, its clock starts, and only then is it announced and opened for answers.
void PracticeController::nextQuestion() {
    workedPanel->setActive(false);
    if (block_.asked >= block_.size) {
        showSummary();
        return;
    }
    const Services& s = ctx();
    BuiltQuestion q;
    // In a retry the mode and size come from the miss itself, and replaying its draws makes the
    // generator build the same question. The block was sized to this list, so both run out
    // together.
    if (!retry_.empty()) {
        current_ = retry_.front();
        retry_.erase(retry_.begin());
        DrawReplay replay(current_.draws);
        q = board.ask(*current_.mode, current_.size, replay, s.world, s.log);
    } else {
        current_ = Asked{&mode(), size(), {}, {}};
        DrawRecorder recorder(s.random);
        q = board.ask(*current_.mode, current_.size, recorder, s.world, s.log);
        current_.draws = recorder.draws();
    }
    // The nb:: is needed because the member workedAnswer, a Text pointer, hides the function of
    // that name.
    current_.worked = nb::workedAnswer(current_.mode->generator, q.faces);
    switch (pace_) {
        case Pace::Untimed: board.startClock(std::nullopt, s.allowance); break;
        case Pace::Relaxed: board.startClock(kRelaxedSeconds, s.allowance); break;
        case Pace::ModeClock: board.startClock(current_.mode->timer.maxTime, s.allowance); break;
    }
    ++block_.asked;
    progressText->text = std::to_string(block_.asked) + " of " + std::to_string(block_.size);
    // Must follow startClock, because the sentence includes the time allowed.
    s.announcer.announce(board.sentence(q.faces));
    open_ = true;
}

void PracticeController::RightClicked() { answer(Outcome::Right); }
void PracticeController::WrongClicked() { answer(Outcome::Wrong); }

void PracticeController::answer(Outcome o) {
    if (!open_) return;
    // Closed first, so a second click or a time-out for the same question is turned away above.
    open_ = false;
    const Services& s = ctx();
    board.lockAnswers(s.world, true);
    board.stopClock();
    const std::int64_t ms = std::llround(double(board.elapsed()) * 1000);
    block_.outcomes.push_back(o);
    // A time-out is no answer time and stays out of the median, though it still counts as an
    // outcome. Long untimed answers are capped to fit 32 bits.
    if (o != Outcome::TimeOut) block_.answerMs.push_back(std::int32_t(std::min<std::int64_t>(ms, INT32_MAX)));
    keepRecord(o, ms);
    if (o == Outcome::Right) {
        board.prompt->text = "Right! " + current_.worked;
        board.prompt->color = rightInk;
        s.announcer.announce("Right. " + current_.worked + ".");
        s.scheduler.waitSeconds(*this, kNextWait, [this] { nextQuestion(); });
        return;
    }
    // Keeps the draws along with the text, so the question can be asked again; a question missed
    // during a retry goes in too.
    block_.missed.push_back(current_);
    workedHeading->text = o == Outcome::TimeOut ? "TIME'S UP" : "NOT QUITE";
    workedAnswer->text = current_.worked;
    workedPanel->setActive(true);
    // The card says it now; the prompt behind it would only peek out.
    board.prompt->gameObject().setActive(false);
    s.announcer.announce(std::string(o == Outcome::TimeOut ? "Time's up. " : "Not quite. ") + current_.worked +
                         ". Tap anywhere to go on.");
}

void PracticeController::goOn() {
    // A tap counts only while the worked answer is up, so tapping during a question or after a
    // right answer skips nothing.
    if (open_ || !workedPanel->activeSelf()) return;
    nextQuestion();
}

void PracticeController::showSummary() {
    const auto right = std::count(block_.outcomes.begin(), block_.outcomes.end(), Outcome::Right);
    // Everything not right, so time-outs are shown among the wrong.
    const auto missed = std::int64_t(block_.outcomes.size()) - right;
    summaryScore->text = std::to_string(right) + " right, " + std::to_string(missed) + " wrong";
    summaryTime->text = "Median answer time " + medianText(block_.answerMs);
    summaryMissedHeading->text = block_.missed.empty() ? "Nothing missed. Well done!" : "MISSED:";
    // Rows beyond the misses are emptied and hidden. Misses beyond the rows are not listed, but
    // retryMissed still asks them.
    for (std::size_t i = 0; i < summaryMissed.size(); ++i) {
        summaryMissed[i]->text = i < block_.missed.size() ? block_.missed[i].worked : "";
        summaryMissed[i]->gameObject().setActive(i < block_.missed.size());
    }
    retryMissedButton->setActive(!block_.missed.empty());
    progressText->text = "Done";
    summaryPanel->setActive(true);
}

void PracticeController::keepGoing() {
    summaryPanel->setActive(false);
    retry_.clear();
    newBlock(kBlock);
    nextQuestion();
}

void PracticeController::retryMissed() {
    if (block_.missed.empty()) return keepGoing();
    summaryPanel->setActive(false);
    // Must come before newBlock, which clears the list of misses being copied.
    retry_ = block_.missed;
    newBlock(int(retry_.size()));
    nextQuestion();
}

void PracticeController::onHome() {
    closeRecord();
    ctx().scenes.load(scene::MainMenu);
}

// One record per mode practised in a visit, kept after every question so a closed game loses
// nothing.
void PracticeController::keepRecord(Outcome o, std::int64_t ms) {
    const PlayMode& asked = *current_.mode;
    // A record holds one mode, so an answer in another mode finishes the old one before the new
    // one begins.
    if (record_.questions() > 0 && record_.mode != asked.scene) closeRecord();
    if (record_.questions() == 0 && record_.id.empty()) {
        record_.kind = PlayKind::Practice;
        record_.mode = std::string(asked.scene);
        record_.startedAt = ctx().clock.now().text();
    }
    record_.add(o, ms);
    record_.score = record_.count(Outcome::Right);
    // The id that keep returns is stored, so the next question is kept under the same id instead
    // of as a new record.
    record_.id = ctx().history.keep(record_);
}

void PracticeController::closeRecord() {
    // A visit with no answered question leaves no record. The reset also clears the id, so the
    // next answer starts a fresh one.
    if (record_.questions() > 0) {
        record_.finished = true;
        ctx().history.keep(record_);
    }
    record_ = PlayRecord{};
}

}  // namespace nb
