// The Stats screen on the headless game: what it shows of a history, its empty state, its
// words for a listener, the export through the host's exporter (saved, a path on its own line,
// refused), and the ways back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/history_csv.h"
#include "game/play/stats_menu.h"
#include "platform/accessible.h"
#include "tests/play/play_harness.h"

namespace nb {
namespace {

using testing::gameScenes;

// A missing object or a missing text comes back as a marked string, so a failed check names what
// was not found instead of crashing on a null pointer. The text read is the first one in the
// object or its children.
std::string textOf(Engine& e, const char* name) {
    GameObject* o = e.find(name);
    if (!o) return "<no " + std::string(name) + ">";
    const Text* t = o->getInChildren<Text>();
    return t ? t->text : "<no text>";
}

// Each letter of the marks is cast straight to an Outcome (R right, W wrong, T timed out) and gets
// the same time, so the median of a record's answers is simply its ms. The tests call this before
// loading the scene.
void keep(Harness& h, PlayKind kind, const char* mode, std::int32_t score, const std::string& marks, std::int32_t ms) {
    PlayRecord r;
    r.kind = kind;
    r.mode = mode;
    r.score = score;
    for (char m : marks) r.add(Outcome(m), ms);
    r.finished = true;
    h.history().keep(r);
}

TEST(StatsScene, AnEmptyHistoryIsSaidKindlyAndOffersPractice) {
    Harness h(gameScenes());
    h.load("Stats");
    h.run(0.1);
    EXPECT_EQ(textOf(h.engine(), "statsEmptyTitle"), "NOTHING YET");
    EXPECT_EQ(h.engine().find("statsChart"), nullptr);
    EXPECT_EQ(h.engine().find("onExport"), nullptr) << "nothing to export";
    // The whole list is compared, so the empty screen must speak exactly once.
    EXPECT_EQ(h.announcer().lines(),
              (std::vector<std::string>{"Stats. Nothing played yet. Play a mode, a practice or the daily challenge, "
                                        "and your figures will show here."}));
    h.engine().click("onPractice");
    h.run(0.1);
    EXPECT_EQ(h.engine().sceneName(), "Practice");
}

TEST(StatsScene, ShowsTheHistorysFiguresAndSaysThem) {
    Harness h(gameScenes());
    // Four right of five is 80 %, and the best streak is the four before the miss.
    keep(h, PlayKind::Run, "Add", 4, "RRRRW", 1000);
    // The time-out counts as a question but not as an answer: five right of six gives 83 %, while
    // the median is taken over the five answers only.
    keep(h, PlayKind::Run, "TrippleIT", 30, "RRRRRT", 1600);
    // A practice goes into the Practice row whatever its mode. Three right of four is 75 %, and
    // the miss splits them into streaks of two and one, so the best is 2.
    keep(h, PlayKind::Practice, "DoubleIT", 3, "RRWR", 2600);
    h.load("Stats");
    h.run(0.1);
    Engine& e = h.engine();
    EXPECT_EQ(textOf(e, "statsSummary"), "3 plays");
    EXPECT_EQ(textOf(e, "statsAddPLAYS"), "1");
    EXPECT_EQ(textOf(e, "statsAddRIGHT"), "80 %");
    EXPECT_EQ(textOf(e, "statsTrippleITBEST"), "30");
    EXPECT_EQ(textOf(e, "statsTrippleITMEDIAN"), "1.6 s");
    EXPECT_EQ(textOf(e, "statsPracticeSTREAK"), "2");
    // DoubleIT was only practised above, so its own row has no best score and shows a dash.
    EXPECT_EQ(textOf(e, "statsDoubleITBEST"), "-") << "a mode not run";
    EXPECT_EQ(e.find("statsLevelsName"), nullptr) << "no levels row before a level is played";
    EXPECT_EQ(textOf(e, "statsChartAxis2"), "30");
    // Five answers of 1.0 s, five of 1.6 s and four of 2.6 s: the seventh and eighth of the
    // fourteen are both 1.6 s.
    EXPECT_EQ(textOf(e, "statsMedian"), "median 1.6 s");
    // Two runs: two dots joined by one rising line; thirteen answers in three bars (five each
    // from 1 s and from 1.5 s: the sentence names the quicker).
    EXPECT_NE(e.find("statsChartDot1"), nullptr);
    // The practice is no run, so it adds no third dot to the chart.
    EXPECT_EQ(e.find("statsChartDot2"), nullptr);
    ASSERT_NE(e.find("statsChartLine0"), nullptr);
    EXPECT_EQ(e.find("statsChartLine0")->get<Image>()->sprite, "line-up-5");
    int bars = 0;
    // A bar is an object only where its bin holds answers, so the count of names found is the
    // count of filled bins: here those of 1.0, 1.6 and 2.6 s.
    for (int i = 0; i < 11; ++i) bars += e.find("statsTimesBar" + std::to_string(i)) != nullptr;
    EXPECT_EQ(bars, 3);
    EXPECT_EQ(accessibleName(*e.find("statsChart")), "Last 2 runs: scores from 4 to 30, the latest 30.");
    EXPECT_EQ(accessibleName(*e.find("onExport")), "Export the history as a CSV file");
    ASSERT_EQ(h.announcer().lines().size(), 1u);
    // Groups without a play are left out of the sentence. The unit follows the figure: "1.0
    // second" but "1.6 seconds".
    EXPECT_EQ(h.announcer().lines()[0],
              "Stats. 3 plays. Sum: 1 run, best 4, 80 percent right, median answer 1.0 second, best streak 4. "
              "Triple: 1 run, best 30, 83 percent right, median answer 1.6 seconds, best streak 5. "
              "Practice: 1 session, best 3, 75 percent right, median answer 2.6 seconds, best streak 2. "
              "Last 2 runs: scores from 4 to 30, the latest 30. Most answers took 1 to 1.5 seconds; median 1.6 "
              "seconds.");
    // Each picture is an input named by its words; pressing it says them again.
    h.announcer().take();
    e.click("statsChart");
    h.run(0.1);
    e.click("statsTimes");
    h.run(0.1);
    // The lines of the scene's opening were taken before the presses, so just the two pictures'
    // own sentences are left, in the order pressed.
    EXPECT_EQ(h.announcer().lines(), (std::vector<std::string>{"Last 2 runs: scores from 4 to 30, the latest 30.",
                                                               "Most answers took 1 to 1.5 seconds; median 1.6 seconds."}));
}

// An exporter that saves where a desktop would, or fails as a full disk does.
class PathExporter final : public Exporter {
public:
    // The call is noted before the outcome is chosen, so a failed export also leaves its name and
    // content in the lists.
    ExportResult exportFile(std::string_view name, std::string_view mime, std::string_view content) override {
        names.emplace_back(std::string(name) + " " + std::string(mime));
        contents.emplace_back(content);
        // The path stands in the middle here and carries a colon, so the card has to fill its
        // message, path and detail lines.
        if (fail) return {false, "Could not write /home/ada/.local/share/numblaze/history.csv: No space left on device"};
        return {true, "Saved to /home/ada/.local/share/numblaze/history.csv"};
    }
    std::vector<std::string> names, contents;
    // Switched by the test between two clicks, to have the same exporter save first and then fail.
    bool fail = false;
};

TEST(StatsScene, AnExportersWordsSplitAroundTheirPath) {
    struct Case {
        const char* message;
        ExportWords words;
    };
    // The words before the path come first, then the path up to the next space, then the rest. The
    // colon after "/tmp/x.tmp" therefore stays with the path. A message without a path is kept
    // whole in the first part, and an empty one gives three empty parts.
    for (const Case& c : {
             Case{"Saved to /home/ada/history.csv", {"Saved to", "/home/ada/history.csv", ""}},
             Case{"Not saved: cannot create /tmp/x.tmp: No space left on device",
                  {"Not saved: cannot create", "/tmp/x.tmp:", "No space left on device"}},
             Case{"Downloaded history.csv", {"Downloaded history.csv", "", ""}},
             Case{"", {"", "", ""}},
         })
        EXPECT_EQ(exportWords(c.message), c.words) << c.message;
}

TEST(StatsScene, ExportHandsTheHistoryToTheHostAndSaysWhereItWent) {
    Harness h(gameScenes());
    keep(h, PlayKind::Run, "Add", 2, "RRW", 900);
    h.load("Stats");
    h.run(0.1);
    Engine& e = h.engine();
    e.click("onExport");
    h.run(0.1);
    ASSERT_EQ(h.exporter().files().size(), 1u);
    EXPECT_EQ(h.exporter().files()[0].name, "history.csv");
    EXPECT_EQ(h.exporter().files()[0].mime, "text/csv");
    // The first 16 characters of the header are checked literally, so the next check cannot pass
    // on two equally empty texts.
    EXPECT_EQ(h.exporter().files()[0].content.substr(0, 16), "id,kind,mode,sta");
    EXPECT_EQ(h.exporter().files()[0].content, historyCsv(h.history().records()));
    EXPECT_TRUE(e.find("exportPanel")->activeInHierarchy());
    EXPECT_EQ(textOf(e, "exportTitle"), "EXPORTED");
    EXPECT_EQ(textOf(e, "exportMessage"), "Saved as history.csv");
    // This host's message holds no path, so the line for it stays empty.
    EXPECT_EQ(textOf(e, "exportPath"), "");
    e.click("exportDone");
    h.run(0.1);
    EXPECT_FALSE(e.find("exportPanel")->activeInHierarchy());

    // Refused: said so, and nothing kept.
    h.exporter().failNext("This copy of the game cannot save files.");
    e.click("onExport");
    h.run(0.1);
    EXPECT_EQ(textOf(e, "exportTitle"), "NOT EXPORTED");
    EXPECT_EQ(textOf(e, "exportMessage"), "This copy of the game cannot save files.");
    // Still the one file from the first export: the refused one was not added.
    EXPECT_EQ(h.exporter().files().size(), 1u);

    // A path has a line of its own; the back key closes the card, then goes to the menu.
    PathExporter desk;
    // From here on exports go to desk and no longer to the harness's own exporter, which is why
    // desk.names holds a single entry after the next click.
    e.useExporter(desk);
    e.click("onExport");
    h.run(0.1);
    EXPECT_EQ(desk.names, (std::vector<std::string>{"history.csv text/csv"}));
    EXPECT_EQ(textOf(e, "exportMessage"), "Saved to");
    EXPECT_EQ(textOf(e, "exportPath"), "/home/ada/.local/share/numblaze/history.csv");
    desk.fail = true;
    // The card from the last export is still open; the new outcome replaces its words.
    e.click("onExport");
    h.run(0.1);
    EXPECT_EQ(textOf(e, "exportTitle"), "NOT EXPORTED");
    EXPECT_EQ(textOf(e, "exportMessage"), "Could not write");
    EXPECT_EQ(textOf(e, "exportPath"), "/home/ada/.local/share/numblaze/history.csv:");
    EXPECT_EQ(textOf(e, "exportDetail"), "No space left on device");
    // The first press is used up by the open card and leaves the scene as it is. Only the second,
    // with the card closed, leaves for the menu.
    e.pressBack();
    h.run(0.1);
    EXPECT_FALSE(e.find("exportPanel")->activeInHierarchy());
    EXPECT_EQ(e.sceneName(), "Stats");
    e.pressBack();
    h.run(0.1);
    EXPECT_EQ(e.sceneName(), "MainMenu");
}

}  // namespace
}  // namespace nb
