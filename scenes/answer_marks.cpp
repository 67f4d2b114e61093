/*
 * Builds the marks that show how an answer went and hands pointers to them to one AnswerMarks
 * behaviour. The ring is made by a separate call, because it has to exist before the cards, and is
 * passed back in once they stand. Badges and the points pill are children of their card, placed
 * from its position at build time. The ring, badges and both pills start inactive.
 */
#include "scenes/answer_marks.h"

#include <string>
#include <tuple>

#include "platform/required.h"
#include "scenes/style.h"

namespace nb {

namespace {

constexpr float kBadge = 64;
constexpr float kSymbol = 44;
constexpr Vec2 kPill{92, 44};
constexpr float kRingWidth = 12;
constexpr Vec2 kTimeUp{240, 46};

// A round badge in the card's top-right corner, inside the card.
GameObject& badge(SceneBuilder& b, const std::string& name, GameObject& card, Vec2 cardSize, Image*& symbol) {
    const Vec3 c = card.position();
    // y grows downwards, so the top edge is minus half the height. A card 300 wide at x 185 ends
    // at 335; its badge is centred at 289 and ends at 321, 14 inside.
    const Vec2 at{c.x + cardSize.x / 2 - kBadge / 2 - 14, c.y - cardSize.y / 2 + kBadge / 2 + 14};
    Image& disc = style::decoration(b, name + "Badge", &card, at, {kBadge, kBadge}, style::kInk, Shape::Circle);
    disc.gameObject().setActive(false);
    symbol = &style::decoration(b, name + "Symbol", &disc.gameObject(), at, {kSymbol, kSymbol}, style::kPaper,
                                Shape::Rect);
    symbol->sprite = "check";
    return disc.gameObject();
}

}  // namespace

GameObject& answerRing(SceneBuilder& b, Vec2 cardSize, float cardRadius) {
    // The radius grows by the same 12 as each side, so the band keeps an even width round the
    // corners. The position is not taken from a card, since none need exist yet.
    Image& ring = style::decoration(b, "rightRing", nullptr, {360, 640},
                                    {cardSize.x + 2 * kRingWidth, cardSize.y + 2 * kRingWidth}, style::kMint,
                                    Shape::Rounded, cardRadius + kRingWidth);
    ring.gameObject().setActive(false);
    return ring.gameObject();
}

AnswerMarks& answerMarks(SceneBuilder& b, AnswerCardParts right, AnswerCardParts wrong, GameObject& ring,
                         Vec2 cardSize, GameObject* clock, Vec2 barCentre, bool buttons) {
    auto& marks = b.object("AnswerMarks").add<AnswerMarks>();
    marks.buttons = buttons;
    marks.clock = clock;
    marks.rightFace = style::kMint;
    marks.wrongFace = style::kCoral;
    // The tuples carry addresses into `marks`, so the loop fills the behaviour's own two entries
    // and not copies.
    for (auto [parts, card, name] : {std::tuple{right, &marks.right, "right"}, std::tuple{wrong, &marks.wrong, "wrong"}}) {
        card->hit = parts.hit;
        card->face = &requireComponent<Image>(*parts.card);
        card->badge = &badge(b, name, *parts.card, cardSize, card->symbol);
    }
    marks.right.ring = &ring;

    // The points gained, in the right card's top-left corner.
    const Vec3 c = right.card->position();
    const Vec2 at{c.x - cardSize.x / 2 + kPill.x / 2 + 14, c.y - cardSize.y / 2 + kPill.y / 2 + 12};
    GameObject& pill = style::panel(b, "points", right.card, at, kPill, style::kInk, kPill.y / 2);
    // Lets a tap on the pill through to the card under it.
    requireComponent<Image>(pill).raycastTarget = false;
    pill.setActive(false);
    marks.pointsText = &style::number(b, "pointsText", &pill, at, {kPill.x - 16, kPill.y - 6}, "", style::kBody,
                                      style::kPaper);
    marks.points = &pill;

    // Without a parent, so hiding a card or the clock does not hide this pill too.
    GameObject& timeUp = style::panel(b, "timeUp", nullptr, barCentre, kTimeUp, style::kCoral, kTimeUp.y / 2);
    requireComponent<Image>(timeUp).raycastTarget = false;
    timeUp.setActive(false);
    style::label(b, "timeUpText", &timeUp, barCentre, kTimeUp, "TIME'S UP", style::kBody, style::kInk, true);
    marks.timeUp = &timeUp;
    return marks;
}

}  // namespace nb
