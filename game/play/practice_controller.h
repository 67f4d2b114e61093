#pragma once
// Practice: any mode's question at any size, with no lives and no score race, at a pace of the
// player's choosing (no clock, a relaxed 8 s, or the mode's own time). A miss shows the worked
// answer beside the dice until the player taps to go on; after each ten questions a summary
// gives the right and wrong answers, the median answer time and the questions missed, which
// can be tried again (the same dice, from the draws written down when they were asked).
//
// The questions come from the modes' own generator (QuestionBoard::ask), drawing from the
// game's Random as the modes do. Practice never writes the preference store: what it keeps is
// its history record (one per mode practised in a visit) and, for the rest of the session, the
// last choices (session notes).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/play/question_board.h"
#include "platform/history.h"
#include "platform/scene_object.h"

namespace nb {

class PracticeController final : public Behaviour {
public:
    enum class Pace { Untimed, Relaxed, ModeClock };
    static constexpr int kBlock = 10;
    static constexpr float kRelaxedSeconds = 8;
    static constexpr float kNextWait = 0.6f;  // after a right answer, on to the next
    static constexpr std::size_t kSizes = 3;  // two, three, four dice

    // Public fields, wired by the scene.
    QuestionBoard board;
    Text* progressText = nullptr;   // "3 of 10"
    Text* setupText = nullptr;      // what is practised: "SUM · 2 DICE · NO CLOCK"
    GameObject* setupPanel = nullptr;
    std::vector<Image*> modeChips;  // one per menu mode, in table order
    std::array<Image*, kSizes> sizeChips{};
    std::array<Image*, 3> paceChips{};
    Color chipOn, chipOff;
    GameObject* workedPanel = nullptr;
    Text* workedHeading = nullptr;  // "NOT QUITE" or "TIME'S UP"
    Text* workedAnswer = nullptr;
    GameObject* summaryPanel = nullptr;
    Text* summaryScore = nullptr;   // "8 right, 2 wrong"
    Text* summaryTime = nullptr;    // "Median answer time 2.4 s"
    Text* summaryMissedHeading = nullptr;
    std::vector<Text*> summaryMissed;  // the worked answers of the misses
    GameObject* retryMissedButton = nullptr;
    Color rightInk;                 // the prompt's colour after a right answer

    PracticeController();
    std::string_view className() const override { return "PracticeController"; }
    void start() override;
    void update() override;

    void RightClicked();
    void WrongClicked();
    void goOn();
    void keepGoing();
    void retryMissed();
    void onHome();
    void openSetup();
    void practiceStart();

    // What is being practised.
    const PlayMode& mode() const { return *modes_[std::size_t(mode_)]; }
    Tier size() const;
    Pace pace() const { return pace_; }
    const PlayRecord& record() const { return record_; }

private:
    struct Asked {
        const PlayMode* mode = nullptr;
        Tier size = Tier::TwoDice;
        std::vector<double> draws;
        std::string worked;
    };
    struct Block {
        int size = kBlock;
        int asked = 0;
        std::vector<Outcome> outcomes;
        std::vector<std::int32_t> answerMs;
        std::vector<Asked> missed;
    };

    void pickMode(int index);
    void pickSize(int index);
    void pickPace(Pace p);
    void showChoices();
    void newBlock(int size);
    void nextQuestion();
    void answer(Outcome o);
    void showSummary();
    void keepRecord(Outcome o, std::int64_t ms);
    void closeRecord();

    std::vector<const PlayMode*> modes_;
    int mode_ = 0, size_ = 0;
    Pace pace_ = Pace::Untimed;
    int setupFrom_[3] = {0, 0, 0};  // the choices when the setup card opened
    Block block_;
    std::vector<Asked> retry_;  // misses asked again, first first
    Asked current_;
    bool open_ = false;  // a question waits for its answer
    PlayRecord record_;
};

// "SUM · 2 DICE · NO CLOCK"
std::string practiceChoiceText(const std::string& modeName, int dice, PracticeController::Pace pace,
                               float modeSeconds);
// The median of answer times in ms, as "2.4 s" (tenths); "-" for none.
std::string medianText(std::vector<std::int32_t> ms);

}  // namespace nb
