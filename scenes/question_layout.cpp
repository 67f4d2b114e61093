/*
 * Builds the parts of a question screen and hands them back as plain pointers, grouped by part,
 * for the caller to wire up. No question is set here: the answer labels are empty, the backgrounds
 * hidden and the dice mere templates. An answer is made of a card that is seen, a text for its
 * number and a hit area over the card that takes the press. The dice table comes with the
 * backgrounds, so a scene that skips those has no table.
 */
#include "scenes/question_layout.h"

#include "platform/accessible.h"
#include "platform/required.h"
#include "scenes/style.h"

namespace nb::question {

namespace {

constexpr Vec2 kBarSize = style::kTimeBarSize;
constexpr Vec2 kAnswerSize = style::kAnswerCardSize;
// A reference to the array, not a pointer, so its length of 2 stays in the type. Slots are
// therefore 0 and 1.
constexpr const float (&kSlotX)[2] = style::kAnswerSlotX;

// Template dice wait off camera; only their copies are seen.
constexpr float kTemplateX = -30;
constexpr float kDieSize = 0.9f;
constexpr int kFaces = 6;
constexpr int kTemplates = 4;
constexpr int kBackgrounds = 3;

// Counts from zero: indexed("BG", 2) is "BG2".
std::string indexed(const char* field, int i) { return field + std::to_string(i); }

// `field` names the card and `target` names and tags the hit area. The label is made before the
// hit area because the accessible name at the end points at it, and both branches below set it.
AnswerCard answer(SceneBuilder& b, const char* field, const char* target, int slot, bool labelObject) {
    const Vec2 at{kSlotX[slot], kAnswerY};
    GameObject& card = style::panel(b, field, nullptr, at, kAnswerSize, style::kPaper, 40);
    // The card takes no presses itself; they are for the hit area, which has the card's position
    // and size.
    requireComponent<Image>(card).raycastTarget = false;
    Text* label = nullptr;
    if (labelObject) {
        label = &style::number(b, std::string(field) + "Number", &card, at, kAnswerSize, "", style::kAnswer,
                               style::kInk);
    } else {
        label = &style::fitted(card.add<Text>());
        label->fontSize = style::kAnswer;
        label->color = style::kInk;
        label->bold = true;
    }
    GameObject& hit = b.object(target, &card);
    hit.setPosition({at.x, at.y, 0});
    hit.setSize(kAnswerSize);
    hit.setTag(target);
    // The card shows the answer pressed or under the mouse.
    hit.add<TapTarget>().targetGraphic = &requireComponent<Image>(card);
    hit.add<Button>().targetGraphic = &requireComponent<Image>(card);
    // A screen reader's name for it: "Answer 8".
    auto& name = hit.add<AccessibleName>();
    name.name = "Answer ";
    name.value = label;
    return {&card, &hit, label};
}

}  // namespace

// Changes ASCII a to z and leaves other bytes as they are, so accented letters in UTF-8 stay
// intact but are not raised. `name` must not be null, since std::string is built from it.
std::string capitals(const char* name) {
    std::string out(name);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    return out;
}

std::vector<GameObject*> backgrounds(SceneBuilder& b) {
    // Three calm variants; a scene shows one.
    const std::array<std::array<Color, 2>, kBackgrounds> glows{{
        {Color::rgb(0x5cc8ff, 0.10f), Color::rgb(0xffb627, 0.07f)},
        {Color::rgb(0xff7a6b, 0.09f), Color::rgb(0x5cc8ff, 0.07f)},
        {Color::rgb(0x6fe3b5, 0.09f), Color::rgb(0xffb627, 0.07f)},
    }};
    std::vector<GameObject*> out;
    for (int i = 0; i < kBackgrounds; ++i) {
        GameObject& bg = style::backdrop(b, indexed("BG", i), style::kBackdrops[i]);
        bg.setActive(false);
        // i % 2 swaps the sides: variants 0 and 2 have this glow at x 620 and the lower one at
        // 100, variant 1 the other way round, so the two are always in opposite corners.
        style::decoration(b, indexed("BG", i) + "Glow", &bg, {620 - 520.0f * (i % 2), 260}, {460, 460},
                          glows[i][0], Shape::Circle);
        style::decoration(b, indexed("BG", i) + "Glow2", &bg, {100 + 520.0f * (i % 2), 1060}, {380, 380},
                          glows[i][1], Shape::Circle);
        out.push_back(&bg);
    }
    // One table serves all three variants. It has no parent and is not in the returned list, so
    // hiding a background leaves it in place.
    Image& table = style::decoration(b, "DiceTable", nullptr, {360, kTableY}, kTableSize,
                                     Color::rgb(0x0b1024, 0.28f), Shape::Rounded, 44);
    table.gameObject().setLayer(Layer::Backdrop);
    return out;
}

DiceObjects diceTemplates(SceneBuilder& b) {
    DiceObjects d;
    // The faces a die has (only their number counts) and the sprite of each face.
    for (int i = 0; i < kFaces; ++i) {
        GameObject& face = b.object(indexed("dice", i));
        face.setActive(false);
        d.dice.push_back(&face);
    }
    for (int i = 0; i < kFaces; ++i) {
        GameObject& s = b.object(indexed("diceSprites", i));
        s.setSpace(Space::World);
        s.setLayer(Layer::World);
        s.setSize({kDieSize, kDieSize});
        // Object names count from 0 but sprites from 1: diceSprites0 shows die-1 and diceSprites5
        // shows die-6. An index into this list is the number of pips less one.
        s.add<SpriteRenderer>().sprite = "die-" + std::to_string(i + 1);
        s.setActive(false);
        d.diceSprites.push_back(&s);
    }
    // Templates stay active (copies keep the flag) and out of the camera's view.
    for (int i = 0; i < kTemplates; ++i) {
        GameObject& t = b.object(indexed("objects", i));
        t.setSpace(Space::World);
        t.setLayer(Layer::World);
        t.setSize({kDieSize, kDieSize});
        // The four templates stand at x -30, -32, -34 and -36, which keeps dice 0.9 wide from
        // touching.
        t.setPosition({kTemplateX - 2.0f * i, 0, 0});
        t.add<SpriteRenderer>().sprite = "die-1";
        d.objects.push_back(&t);
    }
    return d;
}

TimeBarObjects timeBar(SceneBuilder& b, Color accent, const std::string& modeName, const std::string& prompt) {
    TimeBarObjects t;
    GameObject& slider = style::panel(b, "slider", nullptr, {360, kBarY}, kBarSize, Color::rgb(0x0b1024, 0.55f),
                                      kBarSize.y / 2);
    requireComponent<Image>(slider).raycastTarget = false;
    // The bar has the same place and size as its dark parent, so the parent shows as a track
    // wherever the bar does not cover it. Half the height as corner radius gives both round ends.
    t.timeBar = &style::decoration(b, "timeBar", &slider, {360, kBarY}, kBarSize, accent, Shape::Rounded,
                                   kBarSize.y / 2);
    t.timeBar->filled = true;
    t.slider = &slider;
    t.modeName = &style::label(b, "ModeName", nullptr, {360, kModeNameY}, {600, 30}, modeName, style::kSmall,
                               accent, true);
    t.prompt = &style::label(b, "Prompt", nullptr, {360, kPromptY}, {640, 40}, prompt, style::kBody, style::kPaper);
    return t;
}

AnswerObjects answerCards(SceneBuilder& b, bool labelObjects) {
    AnswerObjects a;
    for (int i = 0; i < 2; ++i)
        a.testText.push_back(&style::label(b, indexed("testText", i), nullptr, {kSlotX[i], kAnswerY}, kAnswerSize,
                                           "", style::kSmall));
    // As built, the right answer is in slot 0 and the wrong one in slot 1, and nothing here swaps
    // them.
    a.right = answer(b, "RightText", "Right", 0, labelObjects);
    a.wrong = answer(b, "Wrongtext", "Wrong", 1, labelObjects);
    return a;
}

}  // namespace nb::question
