// Every song of the catalogue as the game reads it: the charts parse with the
// runtime's JSON reader and carry the fields and types of a chart file; their
// notes sit on sung onsets of the song's score (re-derived here from the
// kit) and are heard in the decoded voice track at their times; both tracks
// decode and are as long as the chart needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"
#include "tests/content/AudioCheck.h"
#include "tests/content/ContentEnv.h"
#include "tools/content/kit/Catalogue.h"
#include "tools/content/kit/Compose.h"

namespace {

namespace cat = kit::catalogue;
using kit::score::Singer;

constexpr int kRate = 44100;
// The loudness every song's band and singers are mixed to (dB, LUFS-like).
constexpr double kSongLoudness = -16.0;

// A chart's difficulty suffix: "" for Normal, else "-" and the name in lower
// case with blanks as dashes.
std::string suffixOf(std::string name) {
  if (name == "Normal") return "";
  for (char& c : name) c = c == ' ' ? '-' : char(std::tolower(uint8_t(c)));
  return "-" + name;
}

// A song name as the game turns it into a folder: lower case, blanks as dashes.
std::string folderOf(std::string name) {
  for (char& c : name) c = c == ' ' ? '-' : char(std::tolower(uint8_t(c)));
  return name;
}

// The difficulties a song is charted in: those of the week it is in, or
// Normal alone.
std::vector<std::string> difficultiesOf(std::string_view id) {
  for (const cat::Week& week : cat::kWeeks) {
    if (week.difficulties.empty()) continue;
    if (std::find(week.songs.begin(), week.songs.end(), id) == week.songs.end()) continue;
    std::vector<std::string> out;
    std::string all(week.difficulties);
    for (size_t start = 0; start <= all.size();) {
      const size_t comma = std::min(all.find(',', start), all.size());
      out.push_back(all.substr(start, comma - start));
      start = comma + 1;
    }
    return out;
  }
  return {"Normal"};
}

// The song clock's tempo map, built from the sections as the game builds it:
// a section that changes the tempo does so at its first step.
class Clock {
 public:
  Clock(double bpm, const Dynamic& sections) : start_(bpm) {
    double cur = bpm, steps = 0, pos = 0;
    for (int i = 0; i < sections.length(); ++i) {
      const Dynamic s = sections.at(i);
      if (s.get("changeBPM").asBool() && s.get("bpm").asNumber() != cur) {
        cur = s.get("bpm").asNumber();
        changes_.push_back({steps, pos, cur});
      }
      steps += s.get("lengthInSteps").asNumber();
      pos += 60.0 / cur * 1000.0 / 4.0 * s.get("lengthInSteps").asNumber();
    }
  }
  double beatOf(double ms) const {
    Change c{0, 0, start_};
    for (const Change& change : changes_)
      if (change.songTime <= ms) c = change;
    return (c.stepTime + (ms - c.songTime) / (60000.0 / c.bpm / 4.0)) / 4.0;
  }
  size_t changes() const { return changes_.size(); }

 private:
  struct Change {
    double stepTime, songTime, bpm;
  };
  double start_;
  std::vector<Change> changes_;
};

struct ChartNote {
  double ms;
  int data;
  double sustain;
  bool player;
  int section;
  bool operator<(const ChartNote& o) const { return ms < o.ms || (ms == o.ms && data < o.data); }
};

Dynamic loadChart(const std::string& relative) {
  auto text = content_test::text(relative);
  if (!text) return {};
  return Json::parse(*text).get("song");
}

std::vector<ChartNote> notesOf(const Dynamic& chart) {
  std::vector<ChartNote> out;
  const Dynamic sections = chart.get("notes");
  for (int i = 0; i < sections.length(); ++i) {
    const Dynamic s = sections.at(i), rows = s.get("sectionNotes");
    for (int r = 0; r < rows.length(); ++r) {
      const Dynamic row = rows.at(r);
      const int data = row.at(1).asInt();
      out.push_back({row.at(0).asNumber(), data, row.at(2).asNumber(), (data < 4) == s.get("mustHitSection").asBool(), i});
    }
  }
  return out;
}

bool decodeFile(const std::string& relative, platform::audio::PcmData& pcm) {
  auto bytes = platform::FileSystem::readBytes(content_test::path(relative));
  if (!bytes) return false;
  std::string error;
  return audio_check::decode(*bytes, pcm, error);
}

struct Tracks {
  platform::audio::PcmData inst, voices;
  double instMs() const { return inst.frames() * 1000.0 / kRate; }
};

// What a chart asks of a player. A row is one time on one side: a single
// note, or two or more at once (a chord). Times come from each section's own
// tempo: a section is 16 steps, four beats.
struct Figures {
  double songSeconds = 0, playerSeconds = 0;  // the whole chart; the sections the player sings
  int notes = 0, playerNotes = 0;             // every note; the player's in the player's sections
  int rows = 0, chords = 0;
  int pairs = 0, repeats = 0;  // rows after another on their side; those sharing a lane with it
  std::array<int, 4> lanes{};
  double perSecond() const { return notes / songSeconds; }
  double playerPerSecond() const { return playerNotes / playerSeconds; }
};

// Each side's rows in time order: the time and the lanes used.
using Rows = std::map<bool, std::map<double, std::set<int>>>;

Rows rowsOf(const std::vector<ChartNote>& notes) {
  Rows rows;
  for (const ChartNote& n : notes) rows[n.player][n.ms].insert(n.data % 4);
  return rows;
}

Figures figuresOf(const Dynamic& chart) {
  Figures f;
  const Dynamic sections = chart.get("notes");
  for (int i = 0; i < sections.length(); ++i) {
    const double seconds = 4 * 60.0 / sections.at(i).get("bpm").asNumber();
    f.songSeconds += seconds;
    if (sections.at(i).get("mustHitSection").asBool()) f.playerSeconds += seconds;
  }
  const std::vector<ChartNote> notes = notesOf(chart);
  for (const ChartNote& n : notes) {
    ++f.notes;
    ++f.lanes[size_t(n.data % 4)];
    if (n.player && chart.get("notes").at(n.section).get("mustHitSection").asBool()) ++f.playerNotes;
  }
  for (const auto& [side, rows] : rowsOf(notes)) {
    (void)side;
    const std::set<int>* previous = nullptr;
    for (const auto& [ms, lanes] : rows) {
      (void)ms;
      ++f.rows;
      if (lanes.size() > 1) ++f.chords;
      if (previous) {
        ++f.pairs;
        if (std::any_of(lanes.begin(), lanes.end(), [&](int lane) { return previous->count(lane) > 0; })) ++f.repeats;
      }
      previous = &lanes;
    }
  }
  return f;
}

class Songs : public testing::TestWithParam<cat::Song> {};

TEST_P(Songs, EveryChartHasTheFieldsAndTypesOfAChartFile) {
  const cat::Song& song = GetParam();
  const std::string id(song.id);
  for (const std::string& difficulty : difficultiesOf(song.id)) {
    const std::string file = "assets/data/" + id + "/" + id + suffixOf(difficulty) + ".json";
    SCOPED_TRACE(file);
    ASSERT_TRUE(content_test::exists(file));
    const Dynamic chart = loadChart(file);
    ASSERT_TRUE(chart.isRecord());
    struct Text {
      const char* key;
      std::string value;
    };
    for (const Text& t : {Text{"arrowSkin", ""}, Text{"splashSkin", ""},
                          Text{"stage", std::string(song.stage)}, Text{"player1", "bf"},
                          Text{"player2", std::string(song.opponent)}, Text{"gfVersion", "gf"}}) {
      EXPECT_TRUE(chart.get(t.key).isString()) << t.key;
      EXPECT_EQ(chart.get(t.key).asString(), t.value) << t.key;
    }
    EXPECT_TRUE(chart.get("bpm").isNumber());
    EXPECT_EQ(chart.get("bpm").asNumber(), song.bpm);
    EXPECT_TRUE(chart.get("speed").isNumber());
    EXPECT_EQ(chart.get("speed").asNumber(), song.speed);
    EXPECT_TRUE(chart.get("needsVoices").isBool() && chart.get("needsVoices").asBool());
    EXPECT_TRUE(chart.get("validScore").isBool() && chart.get("validScore").asBool());
    ASSERT_TRUE(chart.get("events").isArray());
    EXPECT_EQ(chart.get("events").length(), 0);

    const Dynamic sections = chart.get("notes");
    ASSERT_TRUE(sections.isArray());
    ASSERT_GT(sections.length(), 0);
    for (int i = 0; i < sections.length(); ++i) {
      const Dynamic s = sections.at(i);
      SCOPED_TRACE(testing::Message() << "section " << i);
      ASSERT_TRUE(s.isRecord());
      EXPECT_TRUE(s.get("lengthInSteps").isInt());
      EXPECT_EQ(s.get("lengthInSteps").asInt(), 16);
      EXPECT_TRUE(s.get("typeOfSection").isInt());
      for (const char* key : {"mustHitSection", "gfSection", "changeBPM", "altAnim"})
        EXPECT_TRUE(s.get(key).isBool()) << key;
      EXPECT_TRUE(s.get("bpm").isNumber());
      const Dynamic rows = s.get("sectionNotes");
      ASSERT_TRUE(rows.isArray());
      for (int r = 0; r < rows.length(); ++r) {
        const Dynamic row = rows.at(r);
        ASSERT_TRUE(row.isArray());
        ASSERT_EQ(row.length(), 4);
        EXPECT_TRUE(row.at(0).isNumber());
        EXPECT_GE(row.at(0).asNumber(), 0.0);
        ASSERT_TRUE(row.at(1).isInt());
        EXPECT_GE(row.at(1).asInt(), 0);
        EXPECT_LE(row.at(1).asInt(), 7);
        EXPECT_TRUE(row.at(2).isNumber());
        EXPECT_GE(row.at(2).asNumber(), 0.0);
        EXPECT_TRUE(row.at(3).isString());
        EXPECT_EQ(row.at(3).asString(), "");
      }
    }
  }
  const std::string credits = "assets/data/" + id + "/songcredits.json";
  auto text = content_test::text(credits);
  ASSERT_TRUE(text) << credits;
  const Dynamic c = Json::parse(*text);
  for (const char* key : {"songName", "composer", "artist", "charter"}) {
    EXPECT_TRUE(c.get(key).isString()) << key;
    EXPECT_FALSE(c.get(key).asString().empty()) << key;
  }
  EXPECT_EQ(c.get("songName").asString(), song.title);
}

// The game builds paths from the chart's "song" in two ways: lower case with
// blanks as dashes for the song's folders (charts, audio, scores), and lower
// case alone for the song's icon (the loading card and the main menu's row of
// recent songs look in the default library, the platform-look pause menu in
// "shared"). Both must lead to this song's files.
TEST_P(Songs, TheChartsSongNameLeadsToTheSongsFoldersAndIcon) {
  const cat::Song& song = GetParam();
  const std::string id(song.id);
  for (const std::string& difficulty : difficultiesOf(song.id)) {
    const std::string file = "assets/data/" + id + "/" + id + suffixOf(difficulty) + ".json";
    SCOPED_TRACE(file);
    const Dynamic name = loadChart(file).get("song");
    ASSERT_TRUE(name.isString());
    const std::string folder = folderOf(name.asString());
    std::string lower = name.asString();
    for (char& c : lower) c = char(std::tolower(uint8_t(c)));
    EXPECT_EQ(folder, id);
    EXPECT_TRUE(content_test::exists("assets/songs/" + folder + "/Inst.ogg"));
    for (const char* images : {"assets/images/", "assets/shared/images/"})
      EXPECT_TRUE(content_test::exists(images + std::string("menus/main/icons/") + lower + ".png"))
          << images << "menus/main/icons/" << lower;
  }
}

TEST_P(Songs, TheTempoChangesOnlyWhereTheSongDoesAndEverySectionStatesItsTempo) {
  const cat::Song& song = GetParam();
  const std::string id(song.id);
  const Dynamic chart = loadChart("assets/data/" + id + "/" + id + ".json");
  const Dynamic sections = chart.get("notes");
  ASSERT_TRUE(sections.isArray());
  int changes = 0;
  for (int i = 0; i < sections.length(); ++i) {
    const Dynamic s = sections.at(i);
    const bool after = song.changeAtBeat > 0 && i * 4 >= song.changeAtBeat;
    EXPECT_EQ(s.get("bpm").asNumber(), after ? song.changeBpm : song.bpm) << i;
    if (s.get("changeBPM").asBool()) {
      ++changes;
      EXPECT_EQ(i * 4, song.changeAtBeat) << "a change on the wrong section";
    }
  }
  EXPECT_EQ(changes, song.changeAtBeat > 0 ? 1 : 0);
  EXPECT_EQ(Clock(chart.get("bpm").asNumber(), sections).changes(), size_t(changes));
}

TEST_P(Songs, EveryNoteIsASungOnsetOfTheScoreWithItsSingerAndDirection) {
  const cat::Song& song = GetParam();
  const std::string id(song.id);
  const kit::compose::SongScore composed = kit::compose::composeSong(song);
  std::vector<kit::score::Note> sung;
  for (const auto& n : composed.score.notes)
    if (n.instrument == kit::score::Instrument::Voice) sung.push_back(n);
  ASSERT_FALSE(sung.empty());
  // The score's times, by the tempo the catalogue gives (independently of
  // the score's own tempo map).
  auto msOf = [&](double beat) {
    const double spb = 60000.0 / song.bpm;
    if (song.changeAtBeat <= 0 || beat <= song.changeAtBeat) return beat * spb;
    return song.changeAtBeat * spb + (beat - song.changeAtBeat) * 60000.0 / song.changeBpm;
  };

  for (const std::string& difficulty : difficultiesOf(song.id)) {
    const std::string file = "assets/data/" + id + "/" + id + suffixOf(difficulty) + ".json";
    SCOPED_TRACE(file);
    const Dynamic chart = loadChart(file);
    ASSERT_TRUE(chart.isRecord());
    const Clock clock(chart.get("bpm").asNumber(), chart.get("notes"));
    const std::vector<ChartNote> notes = notesOf(chart);
    int player = 0, opponent = 0;
    for (const ChartNote& n : notes) {
      SCOPED_TRACE(testing::Message() << "note at " << n.ms << " ms, data " << n.data);
      // On the sixteenth-note grid of the song clock, in its own section.
      const double beat = clock.beatOf(n.ms);
      EXPECT_NEAR(beat * 4, std::round(beat * 4), 1e-5);
      EXPECT_EQ(int(std::floor(beat / 4 + 1e-5)), n.section);
      // A sung note of the score starts there, sung by the note's side in
      // the note's direction.
      auto match = std::find_if(sung.begin(), sung.end(), [&](const auto& s) { return std::abs(msOf(s.beat) - n.ms) < 0.01; });
      ASSERT_NE(match, sung.end()) << "no sung onset at this time";
      EXPECT_EQ(match->singer, n.player ? Singer::Player : Singer::Opponent);
      // Its direction, or the second one of an accent charted as a chord.
      EXPECT_TRUE(match->direction == n.data % 4 || match->chord == n.data % 4)
          << "sung as " << match->direction << " (chord " << match->chord << ")";
      // Held where the singer holds the note, never past its end.
      const double heldMs = msOf(match->beat + match->length) - msOf(match->beat);
      if (match->length >= 1.5) {
        EXPECT_GT(n.sustain, 0.0);
      }
      if (match->length < 1.0) {
        EXPECT_EQ(n.sustain, 0.0);
      }
      EXPECT_LE(n.sustain, heldMs + 0.01);
      (n.player ? player : opponent)++;
    }
    EXPECT_GT(player, 0);
    EXPECT_GT(opponent, 0);
  }
}

TEST_P(Songs, TheCameraFollowsWhoeverSingsAndTheExchangesGrowDenser) {
  const cat::Song& song = GetParam();
  const std::string id(song.id);
  const Dynamic chart = loadChart("assets/data/" + id + "/" + id + ".json");
  const std::vector<ChartNote> notes = notesOf(chart);
  ASSERT_FALSE(notes.empty());
  std::map<int, std::set<bool>> singers;
  for (const ChartNote& n : notes) singers[n.section].insert(n.player);
  for (const auto& [section, who] : singers) {
    EXPECT_EQ(who.size(), 1u) << "both sides sing in section " << section;
    EXPECT_EQ(chart.get("notes").at(section).get("mustHitSection").asBool(), *who.begin()) << section;
  }
  // The opponent calls first; the player answers.
  EXPECT_FALSE(notes.front().player);
  // Notes per sung section: the last third of them busier than the first.
  std::vector<int> perSection;
  for (const auto& [section, who] : singers) {
    (void)who;
    perSection.push_back(int(std::count_if(notes.begin(), notes.end(), [&](const ChartNote& n) { return n.section == section; })));
  }
  const size_t third = perSection.size() / 3;
  ASSERT_GT(third, 0u);
  const int first = std::accumulate(perSection.begin(), perSection.begin() + long(third), 0);
  const int last = std::accumulate(perSection.end() - long(third), perSection.end(), 0);
  EXPECT_GT(last, first);
}

TEST(SongCharts, HarderChartsAddNotesToEasierOnes) {
  int checked = 0;
  for (const cat::Song& song : cat::kSongs) {
    const auto difficulties = difficultiesOf(song.id);
    if (difficulties.size() < 3) continue;
    ++checked;
    const std::string id(song.id);
    std::vector<std::set<std::pair<double, int>>> sets;
    for (const std::string& difficulty : difficulties) {
      std::set<std::pair<double, int>> set;
      for (const ChartNote& n : notesOf(loadChart("assets/data/" + id + "/" + id + suffixOf(difficulty) + ".json")))
        set.insert({n.ms, n.data});
      sets.push_back(set);
    }
    for (size_t i = 1; i < sets.size(); ++i) {
      SCOPED_TRACE(id + " " + difficulties[i]);
      EXPECT_LT(sets[i - 1].size(), sets[i].size());
      EXPECT_TRUE(std::includes(sets[i].begin(), sets[i].end(), sets[i - 1].begin(), sets[i - 1].end()));
    }
  }
  EXPECT_GT(checked, 0) << "no song is charted in three difficulties";
}

// The story and free-play menus read each listed week's difficulty text
// (trimmed, split at commas, each name trimmed; none gives Normal alone) and
// load data/<song>/<song><suffix>.json for the song names of the week: every
// one of those charts exists and reads as a chart of that song.
TEST(SongCharts, EveryDifficultyAWeekOffersHasAChartForEachOfItsSongs) {
  auto trim = [](std::string t) {
    const size_t first = t.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return t.substr(first, t.find_last_not_of(" \t\r\n") - first + 1);
  };
  const auto list = content_test::text("assets/weeks/weekList.txt");
  ASSERT_TRUE(list);
  int charts = 0;
  for (size_t start = 0; start < list->size();) {
    const size_t end = std::min(list->find('\n', start), list->size());
    const std::string week = trim(list->substr(start, end - start));
    start = end + 1;
    if (week.empty()) continue;
    SCOPED_TRACE(week);
    const auto text = content_test::text("assets/weeks/" + week + ".json");
    ASSERT_TRUE(text);
    const Dynamic file = Json::parse(*text);
    std::vector<std::string> difficulties;
    const std::string all = trim(file.get("difficulties").isString() ? file.get("difficulties").asString() : "");
    for (size_t from = 0; !all.empty() && from <= all.size();) {
      const size_t comma = std::min(all.find(',', from), all.size());
      difficulties.push_back(trim(all.substr(from, comma - from)));
      from = comma + 1;
    }
    if (difficulties.empty()) difficulties = {"Normal"};
    const Dynamic songs = file.get("songs");
    ASSERT_GT(songs.length(), 0);
    for (int i = 0; i < songs.length(); ++i) {
      const std::string folder = folderOf(songs.at(i).at(0).asString());
      for (const std::string& difficulty : difficulties) {
        const std::string chart = "assets/data/" + folder + "/" + folder + suffixOf(difficulty) + ".json";
        const Dynamic read = loadChart(chart);
        EXPECT_TRUE(read.isRecord()) << chart;
        EXPECT_EQ(folderOf(read.get("song").asString()), folder) << chart;
        ++charts;
      }
    }
  }
  EXPECT_GE(charts, int(cat::kSongs.size()));
}

TEST_P(Songs, BothTracksDecodeLongEnoughAndTheVoicesAreHeardAtTheNotes) {
  const cat::Song& song = GetParam();
  const std::string id(song.id);
  Tracks t;
  ASSERT_TRUE(decodeFile("assets/songs/" + id + "/Inst.ogg", t.inst));
  ASSERT_TRUE(decodeFile("assets/songs/" + id + "/Voices.ogg", t.voices));
  EXPECT_EQ(t.inst.rate, kRate);
  EXPECT_EQ(t.voices.rate, kRate);
  EXPECT_EQ(t.inst.frames(), t.voices.frames());
  // As long as the genre's songs run: a minute and a half to two and a half.
  EXPECT_GE(t.instMs(), 90000.0);
  EXPECT_LE(t.instMs(), 150000.0);
  const auto inst = audio_check::channel(t.inst, 0);
  EXPECT_GT(audio_check::rms(inst, 0, inst.size()), 0.02) << "the instrumental is next to silent";

  const std::vector<ChartNote> notes = notesOf(loadChart("assets/data/" + id + "/" + id + ".json"));
  ASSERT_FALSE(notes.empty());
  for (const ChartNote& n : notes) EXPECT_LE(n.ms + n.sustain, t.instMs()) << n.ms;

  // Notes that follow a rest (the previous note let go 150 ms or more
  // before): silence before, the voice right at the note.
  const auto voice = audio_check::channel(t.voices, 0);
  const kit::compose::SongScore composed = kit::compose::composeSong(song);
  std::vector<double> afterRest;
  double lastEnd = -1e9;
  for (const auto& s : composed.score.notes) {
    if (s.instrument != kit::score::Instrument::Voice) continue;
    const double at = composed.score.tempo.ms(s.beat);
    if (at - lastEnd > 150.0) afterRest.push_back(at);
    lastEnd = std::max(lastEnd, composed.score.tempo.ms(s.beat + s.length));
  }
  int heard = 0;
  for (const ChartNote& n : notes) {
    if (std::none_of(afterRest.begin(), afterRest.end(), [&](double a) { return std::abs(a - n.ms) < 0.01; })) continue;
    ++heard;
    SCOPED_TRACE(testing::Message() << "note at " << n.ms << " ms");
    const size_t at = size_t(std::llround(n.ms * kRate / 1000.0)), w = size_t(kRate * 0.04);
    ASSERT_GT(at, w);
    const double before = audio_check::rms(voice, at - w, w - size_t(kRate * 0.005));
    const double after = audio_check::rms(voice, at, w);
    EXPECT_GT(after, 0.02);
    EXPECT_GT(after, 5 * before);
    float peak = 0;
    for (size_t i = at - w; i < at + w; ++i) peak = std::max(peak, std::abs(voice[i]));
    const size_t onset = audio_check::firstAbove(voice, at - w, 0.3f * peak);
    EXPECT_GE(double(onset), double(at) - kRate * 0.003);
    EXPECT_LE(double(onset), double(at) + kRate * 0.025);
  }
  EXPECT_GE(heard, 10);
}

// The singers sit in the band rather than above it, and every song plays at
// the same level: loudness measured on the decoded files as the game plays
// them (the mono voice track on both speakers).
TEST_P(Songs, TheVoicesAndTheBandAreMixedToOneLoudness) {
  const std::string id(GetParam().id);
  Tracks t;
  ASSERT_TRUE(decodeFile("assets/songs/" + id + "/Inst.ogg", t.inst));
  ASSERT_TRUE(decodeFile("assets/songs/" + id + "/Voices.ogg", t.voices));
  const double band = audio_check::loudness(t.inst), voices = audio_check::loudness(t.voices);
  EXPECT_NEAR(voices, band, 1.5);
  EXPECT_NEAR(band, kSongLoudness, 1.0);
}

// How busy a chart of each difficulty is, in notes a second: over the whole
// song (both singers' notes, as they scroll by) and in the sections the
// player sings (the player's own notes). Players of the genre expect about
// two to four on normal and four to seven on hard; easy is thinner still.
TEST_P(Songs, EveryChartIsAsBusyAsItsDifficultyAndReadsWell) {
  const cat::Song& song = GetParam();
  const std::string id(song.id);
  struct Bounds {
    const char* difficulty;
    double songLow, songHigh, playerLow, playerHigh;
    double chordsLow, chordsHigh;  // chords as a share of rows
  };
  const Bounds table[] = {
      {"Easy", 0.8, 2.5, 1.0, 2.5, 0.0, 0.0},
      {"Normal", 2.0, 4.0, 2.0, 4.0, 0.005, 0.08},
      {"Hard", 4.0, 7.0, 4.0, 7.0, 0.03, 0.2},
  };
  for (const std::string& difficulty : difficultiesOf(song.id)) {
    const std::string file = "assets/data/" + id + "/" + id + suffixOf(difficulty) + ".json";
    SCOPED_TRACE(file);
    const Dynamic chart = loadChart(file);
    ASSERT_TRUE(chart.isRecord());
    const Figures f = figuresOf(chart);
    const Bounds* b = nullptr;
    for (const Bounds& row : table)
      if (difficulty == row.difficulty) b = &row;
    ASSERT_NE(b, nullptr);
    EXPECT_GE(f.perSecond(), b->songLow);
    EXPECT_LE(f.perSecond(), b->songHigh);
    EXPECT_GE(f.playerPerSecond(), b->playerLow);
    EXPECT_LE(f.playerPerSecond(), b->playerHigh);
    const double chordShare = double(f.chords) / f.rows;
    EXPECT_GE(chordShare, b->chordsLow);
    EXPECT_LE(chordShare, b->chordsHigh);
    // Few same-lane repeats, and no lane carries much more than its share.
    EXPECT_LT(double(f.repeats) / f.pairs, 0.12) << f.repeats << " of " << f.pairs;
    for (int lane = 0; lane < 4; ++lane) {
      EXPECT_LE(f.lanes[size_t(lane)], 0.35 * f.notes) << "lane " << lane;
      EXPECT_GE(f.lanes[size_t(lane)], 0.15 * f.notes) << "lane " << lane;
    }
  }
}

// Each harder chart asks clearly more than the one below it, over the song
// and in the player's sections.
TEST(SongCharts, EachHarderChartIsClearlyBusier) {
  int checked = 0;
  for (const cat::Song& song : cat::kSongs) {
    const auto difficulties = difficultiesOf(song.id);
    if (difficulties.size() < 2) continue;
    const std::string id(song.id);
    std::vector<Figures> figures;
    for (const std::string& difficulty : difficulties)
      figures.push_back(figuresOf(loadChart("assets/data/" + id + "/" + id + suffixOf(difficulty) + ".json")));
    for (size_t i = 1; i < figures.size(); ++i) {
      SCOPED_TRACE(id + " " + difficulties[i]);
      ++checked;
      EXPECT_GE(figures[i].perSecond(), 1.3 * figures[i - 1].perSecond());
      EXPECT_GE(figures[i].playerPerSecond(), 1.3 * figures[i - 1].playerPerSecond());
    }
  }
  EXPECT_GT(checked, 0) << "no song is charted in more than one difficulty";
}

// A lane repeats on one side only where the singer sings the same pitch
// again: the two notes and every note sung between them share the pitch.
// A chord's notes are sung as one note.
TEST_P(Songs, AChartRepeatsALaneOnlyWhereTheSingerRepeatsAPitch) {
  const cat::Song& song = GetParam();
  const std::string id(song.id);
  const kit::compose::SongScore composed = kit::compose::composeSong(song);
  std::map<bool, std::vector<kit::score::Note>> lines;
  for (const auto& n : composed.score.notes)
    if (n.instrument == kit::score::Instrument::Voice) lines[n.singer == Singer::Player].push_back(n);
  for (const std::string& difficulty : difficultiesOf(song.id)) {
    const std::string file = "assets/data/" + id + "/" + id + suffixOf(difficulty) + ".json";
    SCOPED_TRACE(file);
    const Dynamic chart = loadChart(file);
    for (const auto& [player, rows] : rowsOf(notesOf(chart))) {
      const std::vector<kit::score::Note>& line = lines[player];
      auto sungAt = [&](double ms) {
        return size_t(std::find_if(line.begin(), line.end(),
                                   [&](const auto& n) { return std::abs(composed.score.tempo.ms(n.beat) - ms) < 0.01; }) -
                      line.begin());
      };
      for (auto row = std::next(rows.begin()); row != rows.end(); ++row) {
        const auto before = std::prev(row);
        if (std::none_of(row->second.begin(), row->second.end(), [&](int l) { return before->second.count(l) > 0; }))
          continue;
        SCOPED_TRACE(testing::Message() << "a lane repeated at " << row->first << " ms");
        const size_t from = sungAt(before->first), to = sungAt(row->first);
        ASSERT_LT(to, line.size());
        ASSERT_LT(from, to);
        for (size_t i = from; i <= to; ++i) EXPECT_EQ(line[i].pitch, line[from].pitch) << "sung note " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Songs, testing::ValuesIn(cat::kSongs),
                         [](const testing::TestParamInfo<cat::Song>& info) {
                           std::string name;
                           for (char c : info.param.id) name += std::isalnum(uint8_t(c)) ? c : '_';
                           return name;
                         });

}  // namespace
