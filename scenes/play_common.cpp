/*
 * Fills a QuestionBoard with the objects the question layout builds, and makes the HUD card and
 * chips that scenes put around it. questionBoard goes through backgrounds, dice, time bar and
 * answers, storing the pointers of the last three in the board. The two answer hits go back to the
 * caller, which has to bind them to its own handlers.
 */
#include "scenes/play_common.h"

#include "platform/required.h"
#include "scenes/mode_looks.h"
#include "scenes/mode_scenes.h"
#include "scenes/question_layout.h"
#include "scenes/style.h"

namespace nb::play {

std::vector<ModeCaption> menuCaptions() {
    std::vector<ModeCaption> out;
    for (const PlayMode* m : menuModes()) {
        const ModeLook& look = lookOf(*m);
        out.push_back({m, question::capitals(look.name), look.prompt, look.accent});
    }
    return out;
}

BoardHits questionBoard(SceneBuilder& b, QuestionBoard& board) {
    const std::vector<GameObject*> bg = question::backgrounds(b);
    bg.front()->setActive(true);
    const question::DiceObjects dice = question::diceTemplates(b);
    board.dice = dice.dice;
    board.diceSprites = dice.diceSprites;
    board.objects = dice.objects;
    board.captions = menuCaptions();
    board.spread = kTripleSpreadLength;
    // The bar is built with the first menu mode's name, prompt and accent. There must be at least
    // one mode, as front() on an empty vector is undefined.
    const ModeCaption& first = board.captions.front();
    const question::TimeBarObjects bar = question::timeBar(b, first.accent, first.name, first.prompt);
    board.slider = bar.slider;
    board.timeBar = bar.timeBar;
    board.modeName = bar.modeName;
    board.prompt = bar.prompt;
    // With false the number is a Text on the card itself, and no separate label object is made.
    const question::AnswerObjects answers = question::answerCards(b, false);
    board.testText = answers.testText;
    board.RightText = answers.right.label;
    board.Wrongtext = answers.wrong.label;
    return {answers.right.hit, answers.wrong.hit};
}

void hudCard(SceneBuilder& b) {
    requireComponent<Image>(style::panel(b, "Hud", nullptr, {360, question::kHudY}, question::kHudSize,
                                         Color::rgb(0x283259, 0.92f), 30))
        .raycastTarget = false;
}

Image& chip(SceneBuilder& b, const std::string& name, GameObject* parent, Vec2 centre, Vec2 size,
            const std::string& caption, Behaviour& target, const std::string& handler) {
    GameObject& o = style::button(b, name, parent, centre, size, kChipOff, "", style::kSmall);
    // The caption gets 8 free on either side: a chip 196 wide leaves 180 for the words.
    style::fitted(style::label(b, name + "Caption", &o, centre, {size.x - 16, size.y}, caption, style::kSmall,
                               style::kInk, true));
    bindClick(requireComponent<Button>(o), target, handler);
    // This is the image filled with kChipOff above, so recolouring it is how a caller shows the
    // chip as chosen.
    return requireComponent<Image>(o);
}

}  // namespace nb::play
