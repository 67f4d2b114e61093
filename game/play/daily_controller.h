#pragma once
// The daily challenge: the date's fifteen questions (daily_plan.h), mixed modes and sizes,
// each on its mode's own clock. The day's first attempt counts; later ones are replays,
// marked unranked. An attempt is kept after every question, so one the game was closed in is
// taken up again at the question it stopped at (the same dice: they follow from the date).
// At the end a result card: the score, the time, a symbol per question and the streak of
// days played, with a share of the day's result (no personal data: the date, the score, the
// time, the symbols and the game's link).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/play/daily_plan.h"
#include "game/play/question_board.h"
#include "platform/history.h"
#include "platform/scene_object.h"

namespace nb {

class DailyController final : public Behaviour {
public:
    static constexpr float kNextWait = 0.4f;  // after an answer or a time-out, on to the next

    // Public fields, wired by the scene.
    QuestionBoard board;
    Text* dateText = nullptr;      // "2026-12-24"
    Text* progressText = nullptr;  // "QUESTION 3 OF 15"
    std::array<Image*, kDailyQuestions> progressMarks{};
    GameObject* dailyResult = nullptr;
    Text* resultDate = nullptr;
    Text* resultScore = nullptr;   // "13/15"
    Text* resultTime = nullptr;    // "in 48 s"
    Text* resultMarks = nullptr;   // the symbol row
    Text* resultStreak = nullptr;  // "3 days in a row"
    Text* resultNote = nullptr;    // ranked or not
    Color markRight, markWrong, markTimeOut, markWaiting;

    DailyController();
    std::string_view className() const override { return "DailyController"; }
    void start() override;
    void update() override;

    void RightClicked();
    void WrongClicked();
    void dailyShare();
    void dailyReplay();
    void onHome();

    const PlayRecord& attempt() const { return attempt_; }
    const DailyPlan& plan() const { return plan_; }

private:
    void ask(int index);
    void answer(Outcome o);
    void showResult();
    void showMarks();
    std::vector<PlayRecord> todays() const;

    LocalDate today_;
    DailyPlan plan_{};
    PlayRecord attempt_;
    int index_ = 0;
    bool open_ = false;
};

// One symbol per question: "✓" right, "✗" wrong, "–" out of time.
std::string dailySymbols(const std::string& marks);
// "48 s", "1 min 48 s"
std::string dailyTime(std::int64_t ms);
// "Numblaze daily 2026-12-24: 13/15 in 48 s", then the symbols on a line of their own.
std::string dailyShareText(const PlayRecord& attempt);
// Days in a row with a finished attempt, up to today (or up to yesterday while today has none).
int dailyStreak(const std::vector<PlayRecord>& records, const std::vector<std::string>& foldedDays,
                const LocalDate& today);

}  // namespace nb
