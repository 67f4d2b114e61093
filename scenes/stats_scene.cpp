// "Stats": the player's history in figures and pictures (game/play/play_stats.h works them
// out; this only lays them out). A table of the groups of plays (each mode of the menu, the
// levels once played, practice, the daily challenge), a line chart of the last runs' scores
// ("statsChart") and a histogram of answer times ("statsTimes"), drawn from rectangles, dots
// and line sprites of the draw list. All of it is said in words when the screen comes, and
// each picture carries its words as an AccessibleName. With nothing played yet, a kind card
// says how to fill it. The export card ("exportPanel") lies over everything.
#include <algorithm>
#include <string>
#include <vector>

#include "game/extras/narration.h"
#include "game/play/play_stats.h"
#include "game/play/stats_menu.h"
#include "game/state/modes.h"
#include "platform/accessible.h"
#include "platform/required.h"
#include "scenes/mode_looks.h"
#include "scenes/style.h"

namespace nb {

namespace {

// The screen's bands, top to bottom; large text takes more of the height for the table.
struct Layout {
    float titleY = 84;
    float summaryY = 150;
    float tableTop = 182;
    float headerY = 206;
    float firstRowY = 248;
    float rowStep = 46;
    float exportY = 1126;
    // The two pictures share what the table leaves above the export button.
    float chartTop = 0, chartBottom = 0, timesTop = 0, timesBottom = 0;
    void below(float tableBottom) {
        constexpr float gap = 14;
        const float room = exportY - 46 - gap - tableBottom - 2 * gap;
        chartTop = tableBottom + gap;
        chartBottom = chartTop + room * 0.56f;
        timesTop = chartBottom + gap;
        timesBottom = timesTop + room * 0.44f;
    }
};

Layout layoutFor(bool big) {
    Layout l;
    if (!big) return l;
    l.summaryY = 156;
    l.tableTop = 190;
    l.headerY = 220;
    l.firstRowY = 270;
    l.rowStep = 52;
    return l;
}

constexpr float kLeft = 24, kRight = 696;
constexpr float kNameX = 124;
constexpr Vec2 kName{176, 40};
// Cells narrower than their columns: neighbours never touch, even when large type shrinks to fit.
constexpr float kColumnX[5] = {262, 358, 454, 550, 646};
constexpr float kColumnW = 88;
constexpr float kLineWidth = 5;
constexpr float kDot = 14;
constexpr Color kLine = style::kAmber;
constexpr Color kBar = style::kSky;
constexpr Color kGrid = Color::rgb(0xb9c2e0, 0.3f);
constexpr Color kStripe = Color::rgb(0xffffff, 0.05f);

std::string groupName(const std::string& group) {
    if (const PlayMode* m = findMode(group)) return lookOf(*m).name;
    return group;  // "Levels", "Practice", "Daily"
}

Color groupColor(const std::string& group) {
    if (const PlayMode* m = findMode(group)) return lookOf(*m).accent;
    return style::kPaper;
}

void topRow(SceneBuilder& b, StatsMenu& menu, const Layout& l) {
    GameObject& back = style::button(b, "onBack", nullptr, {96, l.titleY}, {160, 84}, style::kPaper, "BACK",
                                     style::kBody, style::kInk);
    bindClick(requireComponent<Button>(back), menu, "onBack");
    // Between the way back and the corner of the speaker (style::kCornerLeft on).
    style::fitted(style::label(b, "StatsTitle", nullptr, {340, l.titleY}, {300, 84}, "STATS", style::kTitle,
                               style::kAmber, true));
    style::speakerButton(b);
}

// Lays the table out and says where it ends.
float table(SceneBuilder& b, const PlayStats& s, const Layout& l) {
    std::vector<const GroupStats*> rows;
    for (const GroupStats& g : s.groups)
        if (g.group != kLevelsGroup || g.plays > 0) rows.push_back(&g);  // the levels once played
    const float bottom = l.firstRowY + (float(rows.size()) - 0.5f) * l.rowStep + 6;
    style::decoration(b, "statsTableCard", nullptr, {360, (l.tableTop + bottom) / 2},
                      {kRight - kLeft, bottom - l.tableTop}, style::kCard, Shape::Rounded, 24);
    const char* heads[] = {"PLAYS", "BEST", "RIGHT", "MEDIAN", "STREAK"};
    style::fitted(style::label(b, "statsHeadMode", nullptr, {kNameX, l.headerY}, {kName.x, 36}, "MODE", style::kSmall - 2,
                               style::kMuted, true, Align::Left));
    for (int c = 0; c < 5; ++c)
        style::fitted(style::label(b, std::string("statsHead") + heads[c], nullptr, {kColumnX[c], l.headerY},
                                   {kColumnW - 4, 36}, heads[c], style::kSmall - 2, style::kMuted, true));
    float y = l.firstRowY;
    for (std::size_t i = 0; i < rows.size(); ++i, y += l.rowStep) {
        const GroupStats& g = *rows[i];
        const std::string row = "stats" + g.group;
        if (i % 2 == 0)
            style::decoration(b, row + "Stripe", nullptr, {360, y}, {kRight - kLeft - 16, l.rowStep - 4}, kStripe,
                              Shape::Rounded, 12);
        style::fitted(style::label(b, row + "Name", nullptr, {kNameX, y}, kName, groupName(g.group), style::kSmall,
                                   groupColor(g.group), true, Align::Left));
        const bool played = g.plays > 0;
        const std::string cells[] = {std::to_string(g.plays), played ? std::to_string(g.best) : "-",
                                     percentText(g.accuracyPercent()), secondsText(g.medianMs),
                                     played ? std::to_string(g.bestStreak) : "-"};
        for (int c = 0; c < 5; ++c)
            style::number(b, row + heads[c], nullptr, {kColumnX[c], y}, {kColumnW, 40}, cells[c], style::kSmall + 2,
                          played ? style::kPaper : style::kMuted, c == 1);
    }
    return bottom;
}

// A picture's card. It is an input a screen reader and the keyboard reach, named by the
// picture's words; pressing it says them again.
GameObject& card(SceneBuilder& b, StatsMenu& menu, const std::string& name, const char* say, float top,
                 float bottom, const std::string& caption, const std::string& words) {
    GameObject& o = b.object(name);
    style::panel(b, o, {360, (top + bottom) / 2}, {kRight - kLeft, bottom - top}, style::kCard, 24);
    o.add<AccessibleName>().name = words;
    bindClick(o.add<Button>(), menu, say);
    style::fitted(style::label(b, name + "Caption", &o, {kLeft + 20 + 200, top + 26}, {400, 34}, caption,
                               style::kSmall, style::kMuted, true, Align::Left));
    return o;
}

// The last runs' scores: a dot per run in its mode's colour, oldest at the left, joined by
// lines, over a score axis from 0 to a round top.
void chart(SceneBuilder& b, StatsMenu& menu, const PlayStats& s, const Layout& l) {
    GameObject& o = card(b, menu, "statsChart", "sayChart", l.chartTop, l.chartBottom,
                         "LAST " + std::to_string(kChartRuns) + " RUNS' SCORES", chartSentence(s));
    menu.chart = &o;
    const float axisW = style::sized(b, style::kSmall) * 3.2f;
    const float left = kLeft + 20 + axisW + 10, right = kRight - 24;
    // Under the caption, with room for the top value's label centred on the top line.
    const float top = l.chartTop + 34 + style::sized(b, style::kSmall) * 1.2f, bottom = l.chartBottom - 22;
    const std::vector<std::int32_t>& v = s.lastRunScores;
    if (v.empty()) {
        style::label(b, "statsChartEmpty", &o, {360, (top + bottom) / 2}, {600, bottom - top},
                     "No runs yet: play a mode and your scores draw a line here.", style::kSmall, style::kPaper);
        return;
    }
    const std::int64_t most = *std::max_element(v.begin(), v.end());
    const std::int64_t axis = chartTop(most);
    for (int i = 0; i <= 2; ++i) {
        const float y = bottom - (bottom - top) * float(i) / 2;
        style::decoration(b, "statsChartGrid" + std::to_string(i), &o, {(left + right) / 2, y}, {right - left, 2},
                          i == 0 ? style::kMuted : kGrid, Shape::Rect);
        if (i == 1) continue;
        style::number(b, "statsChartAxis" + std::to_string(i), &o, {kLeft + 20 + axisW / 2, y},
                      {axisW, style::sized(b, style::kSmall) * 1.3f}, i == 0 ? "0" : std::to_string(axis),
                      style::kSmall, style::kPaper, false)
            .align = Align::Right;
    }
    auto at = [&](std::size_t i) -> Vec2 {
        const float x = v.size() == 1 ? (left + right) / 2
                                      : left + kDot / 2 + (right - left - kDot) * float(i) / float(v.size() - 1);
        const float f = float(double(std::max(v[i], 0)) / double(axis));
        return {x, bottom - (bottom - top) * f};
    };
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        const Vec2 p = at(i), q = at(i + 1);
        const bool up = q.y <= p.y;
        Image& seg = style::decoration(b, "statsChartLine" + std::to_string(i), &o, {(p.x + q.x) / 2, (p.y + q.y) / 2},
                                       {q.x - p.x + kLineWidth, std::abs(q.y - p.y) + kLineWidth}, kLine);
        seg.sprite = std::string(up ? "line-up-" : "line-down-") + std::to_string(int(kLineWidth));
    }
    // Each run's dot in its mode's colour, as the table names the modes; a ring of the line's
    // colour keeps every dot on the line.
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string dot = "statsChartDot" + std::to_string(i);
        style::decoration(b, dot, &o, at(i), {kDot + 6, kDot + 6}, kLine, Shape::Circle);
        style::decoration(b, dot + "Mode", &o, at(i), {kDot - 2, kDot - 2},
                          i < s.lastRunGroups.size() ? groupColor(s.lastRunGroups[i]) : kLine, Shape::Circle);
    }
}

// How long the answers took: a bar per half second, the last for 5 s and more.
void times(SceneBuilder& b, StatsMenu& menu, const PlayStats& s, const Layout& l) {
    GameObject& o = card(b, menu, "statsTimes", "sayTimes", l.timesTop, l.timesBottom, "ANSWER TIMES, SECONDS", timesSentence(s));
    menu.times = &o;
    style::fitted(style::label(b, "statsMedian", &o, {kRight - 20 - 120, l.timesTop + 26}, {240, 34},
                               "median " + secondsText(s.medianMs), style::kSmall, style::kPaper, true, Align::Right));
    const float text = style::sized(b, style::kSmall);
    const float left = kLeft + 30, right = kRight - 30;
    const float top = l.timesTop + 30 + text, bottom = l.timesBottom - 12 - text * 1.2f;
    const std::int32_t most = *std::max_element(s.timeBins.begin(), s.timeBins.end());
    const float slot = (right - left) / kTimeBins;
    style::decoration(b, "statsTimesBase", &o, {(left + right) / 2, bottom}, {right - left, 2}, style::kMuted,
                      Shape::Rect);
    for (int i = 0; i < kTimeBins; ++i) {
        const float x = left + slot * (float(i) + 0.5f);
        const std::int32_t n = s.timeBins[std::size_t(i)];
        if (n > 0 && most > 0) {
            const float h = std::max(4.0f, (bottom - top) * float(n) / float(most));
            style::decoration(b, "statsTimesBar" + std::to_string(i), &o, {x, bottom - h / 2}, {slot - 12, h}, kBar,
                              Shape::Rect);
        }
        if (i % 2 == 0)
            style::number(b, "statsTimesAxis" + std::to_string(i), &o, {left + slot * float(i), bottom + text * 0.7f},
                          {slot * 1.4f, text * 1.2f}, i == kTimeBins - 1 ? "5+" : std::to_string(i / 2), style::kSmall,
                          style::kPaper, false);
    }
}

void emptyState(SceneBuilder& b, StatsMenu& menu) {
    const bool big = style::largeText(b);
    style::decoration(b, "statsEmpty", nullptr, {360, 560}, {640, 620}, style::kCard, Shape::Rounded, 40);
    style::fitted(style::label(b, "statsEmptyTitle", nullptr, {360, 330}, {560, 70}, "NOTHING YET", style::kHeading,
                               style::kAmber, true));
    style::label(b, "statsEmptyLine", nullptr, {360, big ? 560.0f : 500.0f}, {560, 240},
                 "Play a mode, a practice round or the daily challenge, and your runs, best scores and answer times "
                 "will show here.",
                 style::kBody, style::kPaper);
    GameObject& practice = style::button(b, "onPractice", nullptr, {360, big ? 790.0f : 760.0f}, {420, 100}, style::kMint, "PRACTICE",
                                         style::kHeading, style::kInk);
    Button& press = requireComponent<Button>(practice);
    press.primary = true;
    bindClick(press, menu, "onPractice");
}

// What became of the exported file: the exporter's words, a path in them on a line of its own
// (it has no spaces to wrap at), and what followed the path.
void exportCard(SceneBuilder& b, StatsMenu& menu) {
    const bool big = style::largeText(b);
    struct {
        float card, cardH, title, message, messageH, path, detail, detailH, ok;
    } const at = big ? decltype(at){620, 700, 326, 476, 220, 612, 694, 120, 880}
                     : decltype(at){600, 540, 390, 494, 140, 594, 654, 70, 780};
    GameObject& panel = style::shade(b, "exportPanel");
    panel.setActive(false);
    style::panel(b, "exportCard", &panel, {360, at.card}, {640, at.cardH}, style::kCard, 40);
    menu.exportTitle = &style::fitted(style::label(b, "exportTitle", &panel, {360, at.title}, {560, 70}, "EXPORTED",
                                                   style::kHeading, style::kAmber, true));
    menu.exportMessage = &style::label(b, "exportMessage", &panel, {360, at.message}, {560, at.messageH}, "",
                                       style::kBody, style::kPaper);
    menu.exportPath = &style::fitted(style::label(b, "exportPath", &panel, {360, at.path}, {600, 44}, "", style::kSmall,
                                                  style::kPaper, true));
    menu.exportDetail = &style::label(b, "exportDetail", &panel, {360, at.detail}, {560, at.detailH}, "", style::kSmall,
                                      style::kPaper);
    GameObject& ok = style::button(b, "exportDone", &panel, {360, at.ok}, {320, 100}, style::kMint, "OK",
                                   style::kHeading, style::kInk);
    Button& press = requireComponent<Button>(ok);
    press.primary = true;
    bindClick(press, menu, "exportDone");
    menu.exportPanel = &panel;
}

void buildStats(SceneBuilder& b) {
    const Services& ctx = b.services();
    const PlayStats s = playStats(ctx.history.records(), ctx.history.summary(), ctx.clock.now().date);
    Layout l = layoutFor(style::largeText(b));
    style::backdrop(b, "Backdrop", style::kBackdrops[0]);
    auto& menu = b.object("StatsMenu").add<StatsMenu>();
    topRow(b, menu, l);
    std::vector<std::string> names;
    for (const std::string& g : statsGroups()) names.push_back(groupName(g));
    b.object("ScreenNarrator").add<ScreenNarrator>().sentence = statsSentence(s, names);
    if (s.empty()) {
        emptyState(b, menu);
    } else {
        std::string summary = std::to_string(s.plays) + (s.plays == 1 ? " play" : " plays");
        if (s.dailyDays > 0)
            summary += ", daily streak " + std::to_string(s.dailyStreak) + (s.dailyStreak == 1 ? " day" : " days");
        style::label(b, "statsSummary", nullptr, {360, l.summaryY}, {660, 40}, summary, style::kSmall, style::kPaper);
        l.below(table(b, s, l));
        chart(b, menu, s, l);
        times(b, menu, s, l);
        GameObject& exporting = style::button(b, "onExport", nullptr, {360, l.exportY}, {420, 92}, style::kMint,
                                              "EXPORT CSV", style::kBody, style::kInk);
        exporting.add<AccessibleName>().name = "Export the history as a CSV file";
        bindClick(requireComponent<Button>(exporting), menu, "onExport");
    }
    exportCard(b, menu);
    b.object("PanelNarrator").add<PanelNarrator>().panels.push_back(menu.exportPanel);
}

}  // namespace

void registerStatsScenes(SceneRegistry& registry) { registry.add(std::string(scene::Stats), buildStats); }

}  // namespace nb
