#include "source/data/Song.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ChartData load(const std::string& text) {
  Loaded<ChartData> chart = Song::parseJSONshit(Song::trimChartText(text), "data/test/test.json");
  EXPECT_TRUE(chart.ok()) << (chart.ok() ? "" : chart.failure().message);
  if (!chart) return {};
  Song::onLoadJson(*chart);
  return std::move(*chart);
}

// A chart text with the given members after "bpm" and the given sections.
std::string chart(const std::string& members, const std::string& sections) {
  return R"({"song": {"song": "Test", "bpm": 100)" + (members.empty() ? "" : ", " + members) +
         R"(, "notes": [)" + sections + "]}}";
}

TEST(SongChart, TheSpectatorMovesFromPlayer3ToGfVersionWhenGfVersionIsMissing) {
  ChartData old = load(chart(R"("player1": "bf", "player3": "gf-car")", ""));
  EXPECT_EQ(old.gfVersion, "gf-car");
  EXPECT_FALSE(old.player3.has_value());
  EXPECT_EQ(old.player1, "bf");
  EXPECT_FALSE(old.player2.has_value());

  ChartData both = load(chart(R"("player3": "a", "gfVersion": "b")", ""));
  EXPECT_EQ(both.gfVersion, "b");
  EXPECT_EQ(both.player3, "a");

  ChartData nulls = load(chart(R"("player3": null, "gfVersion": null)", ""));
  EXPECT_FALSE(nulls.gfVersion.has_value());
}

TEST(SongChart, SectionsWithoutALengthGetSixteenStepsAndOthersKeepTheirs) {
  ChartData c = load(chart("", R"({"sectionNotes": []}, {"lengthInSteps": 32}, {"lengthInSteps": null},
                                  {"lengthInSteps": 12.0})"));
  ASSERT_EQ(c.notes.size(), 4u);
  EXPECT_EQ(c.notes[0].lengthInSteps, 16);
  EXPECT_EQ(c.notes[1].lengthInSteps, 32);
  EXPECT_FALSE(c.notes[2].lengthInSteps.has_value());
  EXPECT_EQ(c.notes[3].lengthInSteps, 12);
}

TEST(SongChart, EventRowsOfAChartWithoutAnEventsListMoveToTheEventsInSectionAndRowOrder) {
  ChartData c = load(chart("", R"(
      {"sectionNotes": [[1000, -1, "Hey!", "BF", "0.6"], [1000, 2, 0]]},
      {"sectionNotes": [[2000, 5, 150, "Hurt Note"], [2500, -1, "Play Animation", 3, null],
                        [2600, -2, "Change Scroll Speed", 1.5, true], [2700, 1, 0, 2]]})"));
  ASSERT_TRUE(c.events.has_value());
  ASSERT_EQ(c.events->size(), 3u);
  const std::vector<ChartEvent>& e = *c.events;
  EXPECT_EQ(e[0].time, 1000);
  ASSERT_EQ(e[0].calls.size(), 1u);
  EXPECT_EQ(e[0].calls[0].name, "Hey!");
  EXPECT_EQ(e[0].calls[0].value1, "BF");
  EXPECT_EQ(e[0].calls[0].value2, "0.6");
  EXPECT_EQ(e[1].time, 2500);
  EXPECT_EQ(e[1].calls[0].name, "Play Animation");
  EXPECT_EQ(e[1].calls[0].value1, "3");
  EXPECT_EQ(e[1].calls[0].value2, "");
  EXPECT_EQ(e[2].time, 2600);
  EXPECT_EQ(e[2].calls[0].value1, "1.5");
  EXPECT_EQ(e[2].calls[0].value2, "true");

  ASSERT_EQ(c.notes[0].sectionNotes.size(), 1u);
  EXPECT_EQ(c.notes[0].sectionNotes[0].time, 1000);
  EXPECT_EQ(c.notes[0].sectionNotes[0].data, 2);
  EXPECT_EQ(c.notes[0].sectionNotes[0].sustain, 0);
  ASSERT_EQ(c.notes[1].sectionNotes.size(), 2u);
  EXPECT_EQ(c.notes[1].sectionNotes[0].data, 5);
  EXPECT_EQ(c.notes[1].sectionNotes[0].sustain, 150);
  EXPECT_EQ(c.notes[1].sectionNotes[0].type, "Hurt Note");
  EXPECT_EQ(c.notes[1].sectionNotes[1].typeIndex, 2) << "an integer type is an index into the note types";
  EXPECT_EQ(c.notes[1].sectionNotes[1].type, "");
}

TEST(SongChart, AChartWithAnEventsListKeepsItsNegativeRowsAndItsEvents) {
  ChartData c = load(chart(R"("events": [[500, [["Hey!", "", ""], ["Add Camera Zoom", 0.1, ""]]]])",
                           R"({"sectionNotes": [[1000, -1, "Old", "a", "b"], [1200, 0, 0, ""]]})"));
  ASSERT_EQ(c.events->size(), 1u);
  EXPECT_EQ((*c.events)[0].time, 500);
  ASSERT_EQ((*c.events)[0].calls.size(), 2u);
  EXPECT_EQ((*c.events)[0].calls[1].name, "Add Camera Zoom");
  EXPECT_EQ((*c.events)[0].calls[1].value1, "0.1");
  ASSERT_EQ(c.notes[0].sectionNotes.size(), 2u);
  EXPECT_EQ(c.notes[0].sectionNotes[0].data, -1);
  EXPECT_EQ(c.notes[0].sectionNotes[0].eventRow.at(2).asString(), "Old");

  ChartData empty = load(chart(R"("events": [])", R"({"sectionNotes": [[1000, -1, "Old", "a", "b"]]})"));
  EXPECT_TRUE(empty.events->empty());
  EXPECT_EQ(empty.notes[0].sectionNotes.size(), 1u);
}

TEST(SongChart, EveryLoadedChartHasAValidScoreAndItsKeysAsTheFileHasThem) {
  ChartData c = load(R"({"song": {"song": "Tallow Run", "bpm": 128.5, "speed": 2.1, "needsVoices": true,
      "validScore": false, "stage": "", "arrowSkin": "NOTE_assets", "player2": "dad"}})");
  EXPECT_TRUE(c.validScore);
  EXPECT_EQ(c.song, "Tallow Run");
  EXPECT_EQ(c.bpm, 128.5);
  EXPECT_EQ(c.speed, 2.1);
  EXPECT_TRUE(c.needsVoices);
  EXPECT_EQ(c.stage, "") << "an empty stage is a stage id, not an absent one";
  EXPECT_FALSE(c.splashSkin.has_value());
  EXPECT_TRUE(c.notes.empty());
  EXPECT_TRUE(c.events->empty());
}

TEST(SongChart, TextAfterTheLastClosingBraceAndSurroundingBlanksAreDropped) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  const std::string nul("{}\0", 3);
  for (const Case& c : {Case{"  {\"a\": 1}\n", "{\"a\": 1}"}, Case{"{\"a\": 1}x", "{\"a\": 1}"},
                        Case{nul, "{}"}, Case{"{}}}junk", "{}}}"}, Case{"no brace at all", ""},
                        Case{"", ""}, Case{" \r\n\t", ""}}) {
    EXPECT_EQ(Song::trimChartText(c.text), c.trimmed) << c.text;
  }
  ChartData c = load(chart("", "") + "q");
  EXPECT_EQ(c.song, "Test");
}

TEST(SongCredits, MissingOrNullCreditsReadAsQuestionMarks) {
  Loaded<SongCredits> credits = Song::parseCredits(R"({"songName": "Cloudline", "artist": null})", "credits.json");
  ASSERT_TRUE(credits.ok());
  EXPECT_EQ(credits->songName, "Cloudline");
  EXPECT_EQ(credits->composer, "???");
  EXPECT_EQ(credits->artist, "???");
  EXPECT_EQ(credits->charter, "???");

  for (const char* bad : {R"({"songName": 4})", R"(["songName"])", "{"}) {
    Loaded<SongCredits> refused = Song::parseCredits(bad, "data/x/songcredits.json");
    ASSERT_FALSE(refused.ok()) << bad;
    EXPECT_NE(refused.failure().message.find("data/x/songcredits.json"), std::string::npos);
  }
}

// Hostile chart texts: each is refused as a whole, with its kind of failure
// and a message that names the file and the value at fault.
TEST(SongChart, HostileChartsAreRefusedWithTheFileAndTheValueNamed) {
  struct Case {
    std::string text;
    ContentFault fault;
    std::string mentions;
  };
  const std::string row = R"({"song": {"bpm": 100, "notes": [{"sectionNotes": [)";
  const std::string end = "]}]}}";
  const std::vector<Case> cases = {
      {"not json", ContentFault::NotJson, "not valid JSON"},
      {"", ContentFault::NotJson, "the text is empty"},
      {"[1, 2]", ContentFault::BadValue, "expected an object"},
      {R"({"notes": []})", ContentFault::BadValue, "not a chart"},
      {R"({"song": "Bopeebo"})", ContentFault::BadValue, "not a chart"},
      {R"({"song": {"notes": []}})", ContentFault::BadValue, "song.bpm"},
      {R"({"song": {"bpm": 0}})", ContentFault::BadValue, "song.bpm"},
      {R"({"song": {"bpm": -120}})", ContentFault::BadValue, "song.bpm"},
      {R"({"song": {"bpm": 1e400}})", ContentFault::NotJson, "number out of range"},
      {R"({"song": {"bpm": "150"}})", ContentFault::BadValue, "song.bpm"},
      {R"({"song": {"bpm": 100, "speed": -2}})", ContentFault::BadValue, "song.speed"},
      {R"({"song": {"bpm": 100, "player1": 3}})", ContentFault::BadValue, "song.player1"},
      {R"({"song": {"bpm": 100, "needsVoices": "yes"}})", ContentFault::BadValue, "song.needsVoices"},
      {R"({"song": {"bpm": 100, "notes": {}}})", ContentFault::BadValue, "song.notes"},
      {R"({"song": {"bpm": 100, "notes": [7]}})", ContentFault::BadValue, "song.notes[0]"},
      {R"({"song": {"bpm": 100, "notes": [{}, {"lengthInSteps": 1000000000}]}})", ContentFault::BadValue,
       "song.notes[1].lengthInSteps"},
      {R"({"song": {"bpm": 100, "notes": [{"lengthInSteps": -4}]}})", ContentFault::BadValue, "lengthInSteps"},
      {R"({"song": {"bpm": 100, "notes": [{"lengthInSteps": 15.5}]}})", ContentFault::BadValue, "lengthInSteps"},
      {R"({"song": {"bpm": 100, "notes": [{"changeBPM": true, "bpm": 0}]}})", ContentFault::BadValue,
       "song.notes[0].bpm"},
      {R"({"song": {"bpm": 100, "notes": [{"changeBPM": true}]}})", ContentFault::BadValue, "song.notes[0].bpm"},
      {R"({"song": {"bpm": 100, "notes": [{"sectionNotes": "1,2"}]}})", ContentFault::BadValue, "sectionNotes"},
      {row + "5" + end, ContentFault::BadValue, "song.notes[0].sectionNotes[0]"},
      {row + "[100]" + end, ContentFault::BadValue, "sectionNotes[0]"},
      {row + "[0, 1], [\"a\", 0]" + end, ContentFault::BadValue, "sectionNotes[1][0]"},
      {row + "[0, 1.5]" + end, ContentFault::BadValue, "sectionNotes[0][1]"},
      {row + "[0, 8]" + end, ContentFault::BadValue, "sectionNotes[0][1]"},
      {row + "[0, null]" + end, ContentFault::BadValue, "sectionNotes[0][1]"},
      {row + "[1e12, 1]" + end, ContentFault::BadValue, "sectionNotes[0][0]"},
      {row + "[0, 1, -50]" + end, ContentFault::BadValue, "sectionNotes[0][2]"},
      {row + "[0, 1, 0, true]" + end, ContentFault::BadValue, "sectionNotes[0][3]"},
      {row + "[0, -1, [\"x\"], \"\", \"\"]" + end, ContentFault::BadValue, "sectionNotes[0][2]"},
      {R"({"song": {"bpm": 100, "events": {}}})", ContentFault::BadValue, "song.events"},
      {R"({"song": {"bpm": 100, "events": [[1000]]}})", ContentFault::BadValue, "song.events[0]"},
      {R"({"song": {"bpm": 100, "events": [["soon", []]]}})", ContentFault::BadValue, "song.events[0][0]"},
      {R"({"song": {"bpm": 100, "events": [[0, [{"name": "Hey!"}]]]}})", ContentFault::BadValue,
       "song.events[0][1][0]"},
      {R"({"song": {"bpm": 100, "events": [[0, [["Hey!", {}, ""]]]]}})", ContentFault::BadValue,
       "song.events[0][1][0][1]"},
      {std::string(70, '[') + std::string(70, ']'), ContentFault::NotJson, "not valid JSON"},
  };
  for (const Case& c : cases) {
    Loaded<ChartData> chart = Song::parseJSONshit(c.text, "data/hostile/hostile.json");
    ASSERT_FALSE(chart.ok()) << c.text;
    EXPECT_EQ(chart.failure().fault, c.fault) << c.text;
    EXPECT_EQ(chart.failure().file, "data/hostile/hostile.json");
    EXPECT_EQ(chart.failure().message.rfind("data/hostile/hostile.json: ", 0), 0u) << chart.failure().message;
    EXPECT_NE(chart.failure().message.find(c.mentions), std::string::npos)
        << c.text << "\n  -> " << chart.failure().message;
  }
}

TEST(SongChart, AChartTextLargerThanAContentFileMayBeIsRefusedBeforeParsing) {
  std::string huge = chart("", "");
  huge.insert(1, std::string(content::kMaxJsonBytes, ' '));
  Loaded<ChartData> chart = Song::parseJSONshit(huge, "data/big/big.json");
  ASSERT_FALSE(chart.ok());
  EXPECT_EQ(chart.failure().fault, ContentFault::TooLarge);
}

}  // namespace

namespace {

// Every value of a chart, compared member by member.
void expectSameChart(const ChartData& a, const ChartData& b) {
  EXPECT_EQ(a.song, b.song);
  EXPECT_EQ(a.bpm, b.bpm);
  EXPECT_EQ(a.speed, b.speed);
  EXPECT_EQ(a.needsVoices, b.needsVoices);
  EXPECT_EQ(a.arrowSkin, b.arrowSkin);
  EXPECT_EQ(a.splashSkin, b.splashSkin);
  EXPECT_EQ(a.stage, b.stage);
  EXPECT_EQ(a.player1, b.player1);
  EXPECT_EQ(a.player2, b.player2);
  EXPECT_EQ(a.gfVersion, b.gfVersion);
  EXPECT_EQ(a.player3, b.player3);
  ASSERT_EQ(a.notes.size(), b.notes.size());
  for (size_t s = 0; s < a.notes.size(); ++s) {
    const ChartSection& x = a.notes[s];
    const ChartSection& y = b.notes[s];
    EXPECT_EQ(x.lengthInSteps, y.lengthInSteps) << s;
    EXPECT_EQ(x.typeOfSection, y.typeOfSection) << s;
    EXPECT_EQ(x.mustHitSection, y.mustHitSection) << s;
    EXPECT_EQ(x.gfSection, y.gfSection) << s;
    EXPECT_EQ(x.bpm, y.bpm) << s;
    EXPECT_EQ(x.changeBPM, y.changeBPM) << s;
    EXPECT_EQ(x.altAnim, y.altAnim) << s;
    ASSERT_EQ(x.sectionNotes.size(), y.sectionNotes.size()) << s;
    for (size_t r = 0; r < x.sectionNotes.size(); ++r) {
      EXPECT_EQ(x.sectionNotes[r].time, y.sectionNotes[r].time);
      EXPECT_EQ(x.sectionNotes[r].data, y.sectionNotes[r].data);
      EXPECT_EQ(x.sectionNotes[r].sustain, y.sectionNotes[r].sustain);
      EXPECT_EQ(x.sectionNotes[r].type, y.sectionNotes[r].type);
      EXPECT_EQ(x.sectionNotes[r].typeIndex, y.sectionNotes[r].typeIndex);
      EXPECT_TRUE(x.sectionNotes[r].eventRow.isNull() == y.sectionNotes[r].eventRow.isNull());
    }
  }
  ASSERT_EQ(a.events.has_value(), b.events.has_value());
  if (!a.events) return;
  ASSERT_EQ(a.events->size(), b.events->size());
  for (size_t i = 0; i < a.events->size(); ++i) {
    EXPECT_EQ((*a.events)[i].time, (*b.events)[i].time);
    ASSERT_EQ((*a.events)[i].calls.size(), (*b.events)[i].calls.size());
    for (size_t c = 0; c < (*a.events)[i].calls.size(); ++c) {
      EXPECT_EQ((*a.events)[i].calls[c].name, (*b.events)[i].calls[c].name);
      EXPECT_EQ((*a.events)[i].calls[c].value1, (*b.events)[i].calls[c].value1);
      EXPECT_EQ((*a.events)[i].calls[c].value2, (*b.events)[i].calls[c].value2);
    }
  }
}

}  // namespace

TEST(SongChart, AChartGivenAsAValueReadsBackAsTheSameChart) {
  const ChartData cases[] = {
      load(chart(R"("speed": 2.5, "player1": "bf", "player2": "dad", "gfVersion": "gf", "stage": "stage",
                    "arrowSkin": "NOTE_assets", "needsVoices": true,
                    "events": [[1000, [["Hey!", "BF", "0.6"], ["", "", ""]]]])",
                 R"({"sectionNotes": [[0, 1, 0, ""], [250.5, 5, 400, "Hurt Note"], [500, 2, 0, 3]],
                     "mustHitSection": true, "lengthInSteps": 8, "altAnim": true},
                    {"sectionNotes": [], "changeBPM": true, "bpm": 150, "gfSection": true, "typeOfSection": 2})")),
      // An older chart: no events list, no speed, a section left without a length.
      load(chart("", R"({"sectionNotes": [[10, 0]], "lengthInSteps": null})")),
  };
  for (const ChartData& original : cases) {
    Loaded<ChartData> back = Song::fromValue(Song::toValue(original), "value");
    ASSERT_TRUE(back.ok()) << back.failure().message;
    expectSameChart(original, *back);
  }
}
