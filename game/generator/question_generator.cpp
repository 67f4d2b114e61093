#include "game/generator/question_generator.h"

#include <array>
#include <numeric>

#include "game/generator/dice_table.h"
#include "platform/required.h"

namespace nb {

namespace {

// World range of the dice copies; the scenes frame it with the main camera.
constexpr float kCopyMinX = -2.0f, kCopyMaxX = 2.0f;
constexpr float kCopyMinY = 0.137f, kCopyMaxY = 4.0f;
// The clear space kept between two dice. A die's face fills 94 % of its box, so faces stand
// at least 0.15 units apart: 18 reference units, 8 pixels on the smallest phone.
constexpr DiceTable kTable{{kCopyMinX, kCopyMinY}, {kCopyMaxX, kCopyMaxY}, 0.1f};

std::int32_t diceOf(Tier size) {
    switch (size) {
        case Tier::TwoDice: return 2;
        case Tier::ThreeDice: return 3;
        default: return 4;
    }
}

// The range of die `index` (0-based) in a question of `size`.
FaceRange rangeOf(const GeneratorRow& row, Tier size, int index) {
    if (index < 2) return kAllFaces;
    return size == Tier::FourDiceHigher ? row.higherDice : row.extraDice;
}

std::int32_t faceSum(const std::vector<std::int32_t>& faces) {
    // Face index i shows the value i + 1.
    return std::accumulate(faces.begin(), faces.end(), std::int32_t(0)) +
           std::int32_t(faces.size());
}

std::vector<std::int32_t> drawFaces(const GeneratorRow& row, Tier size, std::int32_t n,
                                    const GeneratorServices& s) {
    const int k = diceOf(size);
    std::vector<std::int32_t> faces(k);
    auto drawAll = [&] {
        for (int i = 0; i < k; ++i) {
            const FaceRange r = rangeOf(row, size, i);
            faces[i] = s.random.range(r.lowest(), r.end(n));
        }
    };
    drawAll();
    if (!row.averageRedraw) return faces;

    if (k == 2) {
        // Only the second die is redrawn, until both faces have the same parity; the test
        // comes before each redraw.
        const bool firstOdd = (faces[0] + 1) % 2 != 0;
        while (((faces[1] + 1) % 2 != 0) != firstOdd) faces[1] = s.random.range(0, n);
        s.log.write("Index 1: " + std::to_string(faces[0]));
        s.log.write("Index 2: " + std::to_string(faces[1]));
    } else {
        while (faceSum(faces) % k != 0) drawAll();
    }
    return faces;
}

}  // namespace

std::string answerText(const GeneratorRow& row, std::int32_t value) {
    return std::string(row.prefix) + std::to_string(value);
}

BuiltQuestion buildQuestion(const GeneratorRow& row, Tier size, const DiceBoard& board,
                            const GeneratorServices& s) {
    BuiltQuestion q;
    const std::int32_t n = board.faces;

    // 1. Faces.
    q.faces = drawFaces(row, size, n, s);
    const int k = int(q.faces.size());

    // 2. Sprites: each die shows the sprite of its face.
    for (int i = 0; i < k; ++i)
        requireComponent<SpriteRenderer>(*board.objects[i]).sprite =
            requireComponent<SpriteRenderer>(*board.diceSprites[q.faces[i]]).sprite;

    // 3. One copy per die at a random spot; the template keeps its place. A spot on or
    // against an earlier die gives way to the nearest free one (no further draws), so no
    // die hides another's pips.
    std::array<PlacedDie, 4> placed{};
    for (int i = 0; i < k; ++i) {
        GameObject& copy = s.world.instantiate(*board.objects[i]);
        const float x = s.random.range(kCopyMinX, kCopyMaxX);
        const float y = s.random.range(kCopyMinY, kCopyMaxY);
        const float size = copy.size().x * copy.localScale().x;
        const Vec2 at = freeSpot(kTable, {x, y}, size, std::span(placed.data(), std::size_t(i)));
        copy.setPosition({at.x, at.y, 0});
        placed[std::size_t(i)] = {at, size};
    }

    // 4. Right answer.
    q.right = rightAnswer(row.right, faceSum(q.faces), k);

    // 5. First wrong value.
    const std::int32_t d = row.offset == WrongOffset::Near ? s.random.range(-2, 3)
                                                           : s.random.range(0, board.spread);
    q.wrong = q.right + d + row.wrongShift;

    // 6. Small numbers are replaced once; the replacement is not tested again.
    if (q.wrong == 0 || q.wrong == 1) q.wrong = s.random.range(0, n - 1);

    // 7. Keep the two answers apart.
    if (q.wrong == q.right) q.wrong += row.apart;

    // 8. Labels.
    board.right.text(board.labelObjects).text = answerText(row, q.right);
    board.wrong.text(board.labelObjects).text = answerText(row, q.wrong);

    // 9. Slot draws, logged second one first.
    const std::int32_t s1 = s.random.range(0, 2);
    const std::int32_t s2 = s.random.range(0, 2);
    s.log.write(std::to_string(s2));
    s.log.write(std::to_string(s1));

    // 10. The wrong label takes the slot the right one left, whatever s2 is.
    q.rightSlot = s1;
    q.wrongSlot = s2 != s1 ? s2 : 1 - s1;
    board.right.holder(board.labelObjects)
        .setPosition(board.slots[q.rightSlot]->gameObject().position());
    board.wrong.holder(board.labelObjects)
        .setPosition(board.slots[q.wrongSlot]->gameObject().position());
    return q;
}

}  // namespace nb
