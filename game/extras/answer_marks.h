#pragma once
// Answers that answer back, drawn beside the game's own handling of them: at the tap, the
// chosen card takes the right look with a check and the points gained, or the wrong look
// with a cross, and after a miss the right card is marked too, so the player learns the
// answer. A time-out marks the right card the same way and says the time is up. Shape and
// symbol carry the meaning (a check, a cross, a ring round the right card), colour only adds
// to it. The controllers and timers never hear of any of this: the marks listen to the same
// inputs, after the game's handlers, and look at what the timer shows.
#include <cstdint>
#include <string>

#include "game/extras/pop_in.h"
#include "platform/scene_object.h"

namespace nb {

class AnswerMarks final : public Behaviour {
public:
    struct Card {
        GameObject* hit = nullptr;    // "Right" or "Wrong": what the player taps or clicks
        Image* face = nullptr;        // the card's own image, which takes the right or wrong look
        GameObject* badge = nullptr;  // a round mark on the card (inactive until needed)
        Image* symbol = nullptr;      // its symbol: "check" or "cross"
        GameObject* ring = nullptr;   // a ring round the card (inactive; moved to the card)
    };
    // Public fields, wired by the scene.
    Card right, wrong;
    GameObject* points = nullptr;  // a pill on the right card: "+4" (inactive until needed)
    Text* pointsText = nullptr;
    GameObject* timeUp = nullptr;  // "TIME'S UP" (inactive until needed)
    GameObject* clock = nullptr;   // the object that carries the question's timer
    std::string scoreKey;          // the running score a right answer adds to; empty: none
    bool buttons = false;          // answers come as button clicks, not taps
    Color rightFace, wrongFace;    // the cards' looks

    std::string_view className() const override { return "AnswerMarks"; }
    void start() override;
    void update() override;

    enum class Shown { Nothing, Right, Wrong, TimeUp };
    Shown shown() const { return shown_; }

private:
    void answered(bool rightCard);
    void timedOut();
    void markRight(bool chosen);
    void mark(Card& card, const char* symbol, PopIn& pop);
    bool still() const;

    std::int32_t scoreAtStart_ = 0;
    Shown shown_ = Shown::Nothing;
    PopIn rightPop_, wrongPop_, pointsPop_;
};

}  // namespace nb
