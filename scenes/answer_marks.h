#pragma once
// The answer marks of the question scenes and the level scene (game/extras/answer_marks.h):
// rings behind the cards, badges and the points pill on them, the time-up pill over the bar.
#include "game/extras/answer_marks.h"
#include "platform/scene_builder.h"

namespace nb {

struct AnswerCardParts {
    GameObject* card;  // what the question places: the marks ride on it
    GameObject* hit;   // "Right" or "Wrong"
};

// Built before the cards, so that it lies under them: "rightRing", hidden until a miss.
GameObject& answerRing(SceneBuilder& b, Vec2 cardSize, float cardRadius);

// The behaviour and its marks on the two cards; `clock` carries the question's timer and
// `barCentre` is where the time-up pill shows.
AnswerMarks& answerMarks(SceneBuilder& b, AnswerCardParts right, AnswerCardParts wrong, GameObject& ring,
                         Vec2 cardSize, GameObject* clock, Vec2 barCentre, bool buttons);

}  // namespace nb
