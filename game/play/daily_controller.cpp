/*
 * Runs a daily attempt as a loop between ask and answer. start resumes, shows or creates the
 * attempt; ask builds a planned question and opens it; a tap or the clock in update closes it
 * through answer, which saves the attempt and schedules the next ask or showResult. open_ is the
 * gate: answer returns at once while it is false, so a tap and a time-out cannot both score the
 * same question. The number of marks in attempt_ is the progress, and it gives the question to
 * resume at.
 */
#include "game/play/daily_controller.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "game/extras/share_intent.h"
#include "platform/random.h"

namespace nb {

std::string dailySymbols(const std::string& marks) {
    std::string out;
    for (char m : marks) {
        // Each symbol is three UTF-8 bytes; a character that matches no case adds nothing.
        switch (Outcome(m)) {
            case Outcome::Right: out += "\xe2\x9c\x93"; break;    // ✓
            case Outcome::Wrong: out += "\xe2\x9c\x97"; break;    // ✗
            case Outcome::TimeOut: out += "\xe2\x80\x93"; break;  // –
        }
    }
    return out;
}

std::string dailyTime(std::int64_t ms) {
    // Clamps negatives to 0 and rounds to the nearest second: 59499 ms gives "59 s", while 59500
    // ms rounds to 60 and gives "1 min 0 s".
    const std::int64_t s = (std::max<std::int64_t>(ms, 0) + 500) / 1000;
    if (s < 60) return std::to_string(s) + " s";
    return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
}

std::string dailyShareText(const PlayRecord& a) {
    return "Numblaze daily " + a.day + ": " + std::to_string(a.count(Outcome::Right)) + "/" +
           std::to_string(kDailyQuestions) + " in " + dailyTime(a.totalMs()) + "\n" + dailySymbols(a.marks) + "\n";
}

int dailyStreak(const std::vector<PlayRecord>& records, const std::vector<std::string>& foldedDays,
                const LocalDate& today) {
    // Days from the two sources are merged in a set, so a day present in both counts once.
    std::set<std::string> played(foldedDays.begin(), foldedDays.end());
    for (const PlayRecord& r : records)
        if (r.kind == PlayKind::Daily && r.finished) played.insert(r.day);
    // With the 22nd and 23rd played and the 24th still open, counting starts at the 23rd and gives
    // 2; starting at the 24th would give 0.
    LocalDate d = played.count(today.text()) ? today : today.previous();
    int n = 0;
    while (played.count(d.text())) {
        ++n;
        d = d.previous();
    }
    return n;
}

DailyController::DailyController() {
    expose("RightClicked", [this] { RightClicked(); });
    expose("WrongClicked", [this] { WrongClicked(); });
    expose("dailyShare", [this] { dailyShare(); });
    expose("dailyReplay", [this] { dailyReplay(); });
    expose("onHome", [this] { onHome(); });
}

std::vector<PlayRecord> DailyController::todays() const {
    std::vector<PlayRecord> out;
    for (PlayRecord& r : ctx().history.records())
        if (r.kind == PlayKind::Daily && r.day == today_.text()) out.push_back(std::move(r));
    return out;
}

void DailyController::start() {
    today_ = ctx().clock.now().date;
    plan_ = dailyPlan(today_);
    dateText->text = today_.text();
    const std::vector<PlayRecord> mine = todays();
    // An attempt left in the middle goes on where it stopped.
    for (auto it = mine.rbegin(); it != mine.rend(); ++it) {
        // A record with all fifteen marks is skipped even if it is not flagged finished, because
        // ask(15) would index past the plan.
        if (it->finished || it->questions() >= kDailyQuestions) continue;
        attempt_ = *it;
        // The mark count is the zero-based index of the next question: four marks resume at index
        // 4, the fifth question.
        ask(attempt_.questions());
        return;
    }
    if (!mine.empty()) {
        // Today's is done: its result, and a replay if the player wants one.
        const auto ranked = std::find_if(mine.begin(), mine.end(), [](const PlayRecord& r) { return r.ranked; });
        // If none of today's records is ranked, the last one is shown instead.
        attempt_ = ranked != mine.end() ? *ranked : mine.back();
        showResult();
        return;
    }
    attempt_ = PlayRecord{};
    attempt_.kind = PlayKind::Daily;
    attempt_.mode = std::string(scene::Daily);
    attempt_.day = today_.text();
    // Nothing is saved before the first answer, so leaving during question 1 does not use up the
    // ranked attempt.
    attempt_.ranked = true;
    ask(0);
}

void DailyController::update() {
    // The short-circuit keeps the board from ticking between questions and behind the result card.
    if (open_ && board.tick(ctx().time.deltaTime())) answer(Outcome::TimeOut);
}

void DailyController::ask(int index) {
    const Services& s = ctx();
    index_ = index;
    // Filled only when empty, so a resumed attempt keeps its original start time.
    if (attempt_.startedAt.empty()) attempt_.startedAt = s.clock.now().text();
    dailyResult->setActive(false);
    const PlannedQuestion& q = plan_[std::size_t(index)];
    // A new generator for each question makes its draws depend on q.seed alone, so resuming at
    // question 8 needs no replay of the first seven.
    SeededRandom draws(q.seed);
    const BuiltQuestion built = board.ask(*q.mode, q.size, draws, s.world, s.log);
    board.startClock(q.mode->timer.maxTime, s.allowance);
    progressText->text = "QUESTION " + std::to_string(index + 1) + " OF " + std::to_string(kDailyQuestions);
    showMarks();
    s.announcer.announce("Question " + std::to_string(index + 1) + " of " + std::to_string(kDailyQuestions) + ". " +
                         board.sentence(built.faces));
    open_ = true;
}

void DailyController::showMarks() {
    for (std::size_t i = 0; i < progressMarks.size(); ++i) {
        Color c = markWaiting;
        // Questions without a mark yet keep the waiting colour.
        if (i < attempt_.marks.size()) {
            const Outcome o = Outcome(attempt_.marks[i]);
            c = o == Outcome::Right ? markRight : o == Outcome::Wrong ? markWrong : markTimeOut;
        }
        progressMarks[i]->color = c;
    }
}

void DailyController::RightClicked() { answer(Outcome::Right); }
void DailyController::WrongClicked() { answer(Outcome::Wrong); }

void DailyController::answer(Outcome o) {
    if (!open_) return;
    open_ = false;
    const Services& s = ctx();
    board.lockAnswers(s.world, true);
    board.stopClock();
    // The mark must be added first, since the score, the finished flag and the saved record below
    // are all derived from it.
    attempt_.add(o, std::llround(double(board.elapsed()) * 1000));
    attempt_.score = attempt_.count(Outcome::Right);
    attempt_.finished = attempt_.questions() >= kDailyQuestions;
    // The returned id stays in attempt_, so the next save passes it back in.
    attempt_.id = s.history.keep(attempt_);
    showMarks();
    s.announcer.announce(o == Outcome::Right ? std::string("Right.")
                                             : std::string(o == Outcome::Wrong ? "Wrong" : "Time's up") + ", it was " +
                                                   board.RightText->text + ".");
    // finished is already set after the fifteenth answer, so the wait then leads to the card and
    // not to a sixteenth question.
    s.scheduler.waitSeconds(*this, kNextWait, [this] {
        if (attempt_.finished)
            showResult();
        else
            ask(index_ + 1);
    });
}

void DailyController::showResult() {
    open_ = false;
    board.stopClock();
    resultDate->text = attempt_.day;
    resultScore->text = std::to_string(attempt_.count(Outcome::Right)) + "/" + std::to_string(kDailyQuestions);
    resultTime->text = "in " + dailyTime(attempt_.totalMs());
    resultMarks->text = dailySymbols(attempt_.marks);
    // answer saves the attempt before scheduling this card, so a first finish today is already
    // part of the streak.
    const int streak = dailyStreak(ctx().history.records(), ctx().history.summary().dailyDays, today_);
    resultStreak->text = streak == 1 ? "1 day played in a row" : std::to_string(streak) + " days played in a row";
    resultNote->text = attempt_.ranked ? "Your first attempt today: this one counts."
                                       : "A replay: not ranked. Your first attempt today counts.";
    dailyResult->setActive(true);
}

void DailyController::dailyShare() {
    // The day's counted attempt, whichever the card shows.
    PlayRecord shared = attempt_;
    // If today has no finished ranked record, attempt_ remains the one to share.
    for (const PlayRecord& r : todays())
        if (r.ranked && r.finished) shared = r;
    if (!shared.finished) return;
    const std::string text = dailyShareText(shared);
    // The text is captured by value because the local is gone when the callback runs.
    ctx().scheduler.waitEndOfFrame(*this, [this, text] {
        sendTextIntent(ctx().android, {text, "Numblaze daily", ctx().config.storeLink, "Share Via"});
    });
}

void DailyController::dailyReplay() {
    // A blank record also clears the id and the start time, so the replay is not saved under the
    // earlier attempt's id.
    attempt_ = PlayRecord{};
    attempt_.kind = PlayKind::Daily;
    attempt_.mode = std::string(scene::Daily);
    attempt_.day = today_.text();
    attempt_.ranked = false;
    ask(0);
}

void DailyController::onHome() { ctx().scenes.load(scene::MainMenu); }

}  // namespace nb
