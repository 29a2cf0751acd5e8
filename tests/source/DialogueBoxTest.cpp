// The song's dialogue box built from a dialogue record, with no song screen
// around it.
#include "source/play/overlays/DialogueBoxMorva.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <map>
#include <set>
#include <string>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "runtime/Dynamic.h"
#include "runtime/Json.h"
#include "source/core/ClientPrefs.h"
#include "tests/fixtures/TraceCapture.h"
#include "platform/fs/ContentPath.h"
#include "tests/source/GameScreenEnv.h"
#include "tests/source/GameTestEnv.h"

namespace {

Dynamic lineBy(const std::string& portrait, const std::string& text = "hello") {
  Dynamic line = Dynamic::record();
  line.set("portrait", Dynamic(portrait));
  line.set("text", Dynamic(text));
  line.set("speed", Dynamic(0));
  return line;
}

Dynamic dialogueOf(std::initializer_list<Dynamic> lines) {
  Dynamic dialogue = Dynamic::record();
  dialogue.set("dialogue", Dynamic::array(lines));
  return dialogue;
}

// A dialogue is content: one naming thousands of speakers would make a
// portrait (a sprite, a file read) for each before the song could start.
// The speakers of its earliest lines get portraits up to the bound; the
// lines of the others are spoken by the first portrait, as the lines of a
// speaker without a portrait always are.
TEST(DialogueBoxPortraits, TheEarliestSpeakersGetPortraitsUpToTheBound) {
  initGameClasses();
  GameFolder folder;
  const int32_t bound = static_cast<int32_t>(DialogueBoxMorva::kMaxPortraits);
  const int32_t speakers = bound + 40;
  Dynamic lines = Dynamic::array();
  // Every speaker twice, the later ones first in the second half, so only
  // the order of first appearance can pick the earliest ones.
  for (int32_t i = 0; i < speakers; ++i) lines.push(lineBy("speaker" + std::to_string(i)));
  for (int32_t i = speakers - 1; i >= 0; --i) lines.push(lineBy("speaker" + std::to_string(i)));
  Dynamic dialogue = Dynamic::record();
  dialogue.set("dialogue", lines);

  TraceCapture traces;
  Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>(dialogue);
  ASSERT_EQ(box->arrayCharacters.size(), DialogueBoxMorva::kMaxPortraits);
  std::set<std::string> shown;
  for (const Ref<DialogueCharacter>& c : box->arrayCharacters) shown.insert(c->curCharacter);
  for (int32_t i = 0; i < bound; ++i) EXPECT_EQ(shown.count("speaker" + std::to_string(i)), 1u) << i;
  EXPECT_TRUE(traces.mentions(std::to_string(speakers) + " speakers"));

  // A kept speaker speaks through its own portrait, one past the bound
  // through the first.
  box->currentText = 5;
  box->startNextDialog();
  ASSERT_GE(box->lastCharacter, 0);
  EXPECT_EQ(box->arrayCharacters[static_cast<size_t>(box->lastCharacter)]->curCharacter, "speaker5");
  box->currentText = bound + 3;
  box->startNextDialog();
  EXPECT_EQ(box->lastCharacter, 0);
  box->destroy();
}

// A line's text is typed letter by letter into sprites: a text of a
// hundred thousand letters held the song for minutes. What the bubble can
// show is kept, cut where a character begins, and the cut is reported.
TEST(DialogueBoxText, ALineLongerThanTheBubbleCanShowIsCutAtACharacter) {
  initGameClasses();
  GameFolder folder;
  const size_t bound = DialogueBoxMorva::kMaxLineBytes;
  std::string accented = "a";
  while (accented.size() <= bound) accented += "\xC3\xA9";  // e acute, two bytes
  struct Case {
    const char* name;
    std::string text, shown;
    bool reported;
  };
  const Case cases[] = {
      {"short", "hello there", "hello there", false},
      {"exactly the bound", std::string(bound, 'W'), std::string(bound, 'W'), false},
      {"one letter over", std::string(bound + 1, 'W'), std::string(bound, 'W'), true},
      // The bound falls on the first byte of a character: that character goes.
      {"a character across the bound", accented, accented.substr(0, bound - 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceCapture traces;
    Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>(dialogueOf({lineBy("bf", "first"), lineBy("bf", c.text)}));
    box->startNextDialog();
    EXPECT_EQ(box->textToType.size(), c.shown.size());
    EXPECT_TRUE(box->textToType == c.shown);
    EXPECT_EQ(traces.mentions("line 2"), c.reported);
    box->destroy();
  }
}

// A mods folder with the speech bubble's atlas (one 2 × 2 frame per
// animation) and portraits of our own: each portrait's atlas is one picture
// of the given width holding every frame its file names.
class DialogueFixture : public GameOnPlainScreen {
 protected:
  void SetUp() override {
    GameOnPlainScreen::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-dialogue-mods-XXXXXX").string();
    mods_ = ::mkdtemp(pattern.data());
    oldMods_ = platform::ContentPath::gameFolder("mods");
    platform::ContentPath::setGameFolder("mods", mods_.string());
    writeAtlas("speech_bubble", 2, 2,
               {"speech bubble normal", "Speech Bubble Normal Open", "AHH speech bubble", "speech bubble loud open",
                "speech bubble middle", "Speech Bubble Middle Open", "AHH Speech Bubble middle",
                "speech bubble Middle loud open"},
               3);
  }
  void TearDown() override {
    platform::ContentPath::setGameFolder("mods", oldMods_);
    std::error_code ec;
    std::filesystem::remove_all(mods_, ec);
    GameOnPlainScreen::TearDown();
  }

  // images/<key>.png of `width` × `height` and its frame list: `frames`
  // frames of the whole picture per prefix.
  void writeAtlas(const std::string& key, int width, int height, std::initializer_list<std::string> prefixes,
                  int frames = 2) {
    const std::filesystem::path png = mods_ / ("images/" + key + ".png");
    std::filesystem::create_directories(png.parent_path());
    Ref<platform::BitmapData> picture = platform::BitmapData::create(width, height, true, 0xFF8040C0u);
    ASSERT_TRUE(platform::PngCodec::encodeFile(*picture, png.string()));
    std::string xml = "<TextureAtlas imagePath=\"x.png\">";
    for (const std::string& p : prefixes)
      for (int i = 0; i < frames; ++i)
        xml += "<SubTexture name=\"" + p + "000" + std::to_string(i) + "\" x=\"0\" y=\"0\" width=\"" +
               std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>";
    std::ofstream(mods_ / ("images/" + key + ".xml")) << xml << "</TextureAtlas>";
  }
  // images/dialogue/<name>.json with the given text, and its atlas of the
  // prefixes "talk" and "idle" (and any others given).
  void writePortrait(const std::string& name, const std::string& json, int width = 400,
                     std::initializer_list<std::string> prefixes = {"talk", "idle"}) {
    writeAtlas("dialogue/" + name, width, 300, prefixes);
    std::ofstream(mods_ / ("images/dialogue/" + name + ".json")) << json;
  }
  // A portrait file of one side and scale, with one expression "talk".
  static std::string portraitFile(const std::string& side, double scale, const std::string& position = "[0, 0]") {
    return "{\"image\": \"IMAGE\", \"dialogue_pos\": \"" + side + "\", \"scale\": " + std::to_string(scale) +
           ", \"position\": " + position +
           ", \"animations\": [{\"anim\": \"talk\", \"loop_name\": \"talk\", \"loop_offsets\": [1, 2], "
           "\"idle_name\": \"idle\", \"idle_offsets\": [3, 4]}]}";
  }
  void writeSidePortrait(const std::string& name, const std::string& side, double scale = 1,
                         const std::string& position = "[0, 0]") {
    std::string json = portraitFile(side, scale, position);
    json.replace(json.find("IMAGE"), 5, name);
    writePortrait(name, json);
  }
  static std::string animOf(const FlxSprite& s) {
    const FlxAnimation* a = s.animation->get_curAnim();
    return a ? a->name.value_or("") : std::string();
  }

  std::filesystem::path mods_;
  std::string oldMods_;
};

using DialogueCharacterFile = DialogueFixture;

// What an expression plays and with which offset, from its entry in the
// portrait file: an expression without its own talking frames (no loop
// name, an empty one, or the idle one) always plays its idle animation.
TEST_F(DialogueCharacterFile, AnExpressionPlaysItsTalkingOrIdleAnimationWithThatAnimationsOffset) {
  struct Case {
    const char* name;
    const char* entry;
    bool idle;  // requested
    const char* plays;
    double x, y;
  };
  const Case cases[] = {
      {"talking", R"("loop_name": "talk", "loop_offsets": [1, 2], "idle_name": "idle", "idle_offsets": [3, 4])", false,
       "e", 1, 2},
      {"idle", R"("loop_name": "talk", "loop_offsets": [1, 2], "idle_name": "idle", "idle_offsets": [3, 4])", true,
       "e-IDLE", 3, 4},
      {"one offset given", R"("loop_name": "talk", "loop_offsets": [1, 2], "idle_name": "idle", "idle_offsets": [5])",
       true, "e-IDLE", 5, 0},
      {"talking frames are the idle ones",
       R"("loop_name": "idle", "loop_offsets": [1, 2], "idle_name": "idle", "idle_offsets": [3, 4])", false, "e-IDLE",
       3, 4},
      {"empty talking name", R"("loop_name": "", "loop_offsets": [1, 2], "idle_name": "idle", "idle_offsets": [3, 4])",
       false, "e-IDLE", 3, 4},
      {"no talking name", R"("loop_offsets": [1, 2], "idle_name": "idle", "idle_offsets": [3, 4])", false, "e-IDLE", 3,
       4},
      {"decimal offsets", R"("loop_name": "talk", "loop_offsets": [1.5, -2.25], "idle_name": "idle", "idle_offsets": [0, 0])",
       false, "e", 1.5, -2.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writePortrait("p", std::string(R"({"image": "p", "dialogue_pos": "left", "position": [0, 0], "animations": [{"anim": "e", )") +
                           c.entry + "}]}");
    auto portrait = make<DialogueCharacter>(0, 0, std::string("p"));
    EXPECT_EQ(animOf(*portrait), "") << "nothing plays before the first expression";
    portrait->playAnim(std::string("e"), c.idle);
    EXPECT_EQ(animOf(*portrait), c.plays);
    EXPECT_EQ(portrait->offset->get_x(), c.x);
    EXPECT_EQ(portrait->offset->get_y(), c.y);
    EXPECT_EQ(portrait->animationIsLoop(), std::string(c.plays) == "e");
  }
}

TEST_F(DialogueCharacterFile, SmoothingFollowsTheSettingUnlessTheFileTurnsItOff) {
  const bool saved = ClientPrefs::globalAntialiasing;
  struct Case {
    const char* value;  // "no_antialiasing" as written, or null for absent
    bool setting, smooth;
  };
  const Case cases[] = {{nullptr, true, true},  {nullptr, false, false}, {"false", true, true},
                        {"false", false, false}, {"true", true, false},   {"true", false, false},
                        {"\"true\"", true, true}};  // a text is not the JSON true
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value ? c.value : "absent") + (c.setting ? ", smoothing on" : ", smoothing off"));
    ClientPrefs::globalAntialiasing = c.setting;
    writePortrait("p", std::string(R"({"image": "p", "dialogue_pos": "left", "position": [0, 0])") +
                           (c.value ? std::string(", \"no_antialiasing\": ") + c.value : "") + "}");
    auto portrait = make<DialogueCharacter>(0, 0, std::string("p"));
    EXPECT_EQ(portrait->get_antialiasing(), c.smooth);
  }
  ClientPrefs::globalAntialiasing = saved;
}

// A portrait's talking animation plays once on the song screen, and loops
// on the editor's ghost copies.
TEST_F(DialogueCharacterFile, TalkingLoopsOnlyOnGhostCopies) {
  writeSidePortrait("p", "left");
  auto portrait = make<DialogueCharacter>(0, 0, std::string("p"));
  portrait->playAnim(std::string("talk"));
  ASSERT_EQ(animOf(*portrait), "talk");
  EXPECT_FALSE(portrait->animation->get_curAnim()->looped);
  for (int i = 0; i < 30; ++i) portrait->update(1.0 / 24);
  EXPECT_TRUE(portrait->animation->get_curAnim()->finished) << "two frames at 24 a second end long before 1.25 s";
  EXPECT_TRUE(portrait->animationIsLoop()) << "still the talking animation until the idle one is played";
  EXPECT_TRUE(portrait->animation->getByName("talk-IDLE")->looped);

  portrait->isGhost = true;
  portrait->reloadAnimations();
  portrait->playAnim(std::string("talk"), false);
  EXPECT_TRUE(portrait->animation->get_curAnim()->looped);
  for (int i = 0; i < 30; ++i) portrait->update(1.0 / 24);
  EXPECT_FALSE(portrait->animation->get_curAnim()->finished);
}

// No expression named, or one the file does not have: one of the file's
// expressions at random, each as likely as the others, with its offsets.
TEST_F(DialogueCharacterFile, AMissingOrUnknownExpressionPlaysARandomOneOfTheFile) {
  writePortrait("p", R"({"image": "p", "dialogue_pos": "left", "position": [0, 0], "animations": [
      {"anim": "a", "loop_name": "ta", "loop_offsets": [1, 0], "idle_name": "ia", "idle_offsets": [0, 0]},
      {"anim": "b", "loop_name": "tb", "loop_offsets": [2, 0], "idle_name": "ib", "idle_offsets": [0, 0]},
      {"anim": "c", "loop_name": "tc", "loop_offsets": [3, 0], "idle_name": "ic", "idle_offsets": [0, 0]}]})",
                400, {"ta", "ia", "tb", "ib", "tc", "ic"});
  auto portrait = make<DialogueCharacter>(0, 0, std::string("p"));
  const std::map<std::string, double> offsetOf{{"a", 1}, {"b", 2}, {"c", 3}};
  std::map<std::string, int> picked;
  constexpr int kDraws = 600;
  for (int i = 0; i < kDraws; ++i) {
    portrait->playAnim(i % 2 ? std::optional<std::string>() : std::optional<std::string>("unknown"));
    const std::string name = animOf(*portrait);
    ASSERT_TRUE(offsetOf.count(name)) << name;
    EXPECT_EQ(portrait->offset->get_x(), offsetOf.at(name));
    ++picked[name];
  }
  // Each a third of the time: 200 of 600, far outside 140..260 only by a
  // fault (more than five standard deviations).
  for (const auto& [name, count] : picked) EXPECT_TRUE(count > 140 && count < 260) << name << ": " << count;
  EXPECT_EQ(picked.size(), 3u);
}

TEST_F(DialogueCharacterFile, AFileWithoutExpressionsReportsEveryPlayAndKeepsNoOffset) {
  writePortrait("p", R"({"image": "p", "dialogue_pos": "left", "position": [0, 0]})");
  auto portrait = make<DialogueCharacter>(0, 0, std::string("p"));
  EXPECT_TRUE(portrait->dialogueAnimations.empty());
  portrait->offset->set(7, 7);
  TraceCapture traces;
  portrait->playAnim(std::string("hey"));
  portrait->playAnim(std::string("hey"), true);
  EXPECT_EQ(portrait->offset->get_x(), 0);
  EXPECT_EQ(portrait->offset->get_y(), 0);
  EXPECT_TRUE(traces.mentions("Offsets not found! Dialogue character is badly formatted, anim: hey, loop anim"));
  EXPECT_TRUE(traces.mentions("Offsets not found! Dialogue character is badly formatted, anim: hey, idle anim"));
  EXPECT_FALSE(portrait->animationIsLoop());
}

// Wrong types in a portrait file from a mod: each is reported and falls
// back to what an absent one gives, and the portrait still speaks.
TEST_F(DialogueCharacterFile, WrongTypesInAPortraitFileTakeTheirAbsentValues) {
  writePortrait("p", R"({"image": "p", "dialogue_pos": 7, "position": "far", "scale": "big",
      "animations": [{"anim": "e", "loop_name": 3, "loop_offsets": "x", "idle_name": "idle", "idle_offsets": {"a": 1}},
                     "not a record", {"anim": 5}]})");
  TraceCapture traces;
  Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>(dialogueOf({lineBy("p", "hello")}));
  for (const char* key : {"\"dialogue_pos\" is not a text", "\"position\" is not a list", "\"scale\" is not a number",
                          "animation 2 has no name", "animation 3 has no name"})
    EXPECT_TRUE(traces.mentions(key)) << key;
  EXPECT_FALSE(traces.mentions("\"image\"")) << "a right value is not reported";
  ASSERT_EQ(box->arrayCharacters.size(), 1u);
  DialogueCharacter& p = *box->arrayCharacters[0];
  EXPECT_EQ(p.dialoguePos(), "left");
  EXPECT_EQ(p.startingPos, DialogueBoxMorva::LEFT_CHAR_X) << "no position offset";
  EXPECT_EQ(p.get_width(), 400) << "no scale: the natural size";
  EXPECT_EQ(p.dialogueAnimations.size(), 1u);
  EXPECT_EQ(animOf(p), "e-IDLE") << "a loop name that is no text means no talking frames";
  EXPECT_EQ(p.offset->get_x(), 0);
  box->destroy();
}

using DialogueBoxLayout = DialogueFixture;

// Where each side's portrait rests and waits, worked from the screen: a
// portrait is 0.7 × its frame × its file's scale wide; the left one rests
// 60 px past the left edge, the right one 100 px in from the right edge
// (1280 − 280 − 100 = 900), the centre one centred 60 px from the top; the
// side ones wait 600 px further out, the centre one below the screen.
TEST_F(DialogueBoxLayout, EachSidesPortraitRestsAndWaitsWhereItsSideSays) {
  writeSidePortrait("l", "left");
  writeSidePortrait("r", "right");
  writeSidePortrait("c", "center", 0.5);
  writeSidePortrait("o", "right", 1, "[10, -20]");
  writeSidePortrait("n", "left", 0);
  Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>(
      dialogueOf({lineBy("l"), lineBy("r"), lineBy("c"), lineBy("o"), lineBy("n")}));
  std::map<std::string, DialogueCharacter*> by;
  for (const Ref<DialogueCharacter>& c : box->arrayCharacters) by[c->curCharacter] = c.get();
  ASSERT_EQ(by.size(), 5u);
  struct Want {
    const char* name;
    double width, x, y, startingPos;
  };
  const Want wants[] = {
      {"l", 280, -660, 60, -60},
      {"r", 280, 1500, 60, 900},
      {"c", 140, 570, 770, 60},
      {"o", 280, 1510, 40, 910},
      {"n", 400, -660, 60, -60},  // a scale of 0 keeps the natural size
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    DialogueCharacter& c = *by.at(w.name);
    EXPECT_EQ(c.get_width(), w.width);
    EXPECT_EQ(c.startingPos, w.startingPos);
    EXPECT_EQ(c.get_x(), w.x) << "all wait until the box's frames move them";
    EXPECT_EQ(c.get_y(), w.y);
  }
  // Frames later the speaker rests where it said, the others wait.
  for (int i = 0; i < 60; ++i) box->update(1.0 / 60);
  EXPECT_EQ(by.at("l")->get_x(), -60);
  EXPECT_EQ(by.at("l")->get_alpha(), 1);
  EXPECT_EQ(by.at("r")->get_x(), 1500);
  box->currentText = 1;
  box->startNextDialog();
  for (int i = 0; i < 60; ++i) box->update(1.0 / 60);
  EXPECT_EQ(by.at("r")->get_x(), 900);
  EXPECT_EQ(by.at("l")->get_x(), -660);
  box->currentText = 2;
  box->startNextDialog();
  for (int i = 0; i < 60; ++i) box->update(1.0 / 60);
  EXPECT_EQ(by.at("c")->get_y(), 60);
  EXPECT_EQ(by.at("r")->get_x(), 1500);
  box->destroy();
}

// The bubble: its opening plays when the speaker changes, its type's loop
// after; angry bubbles sit higher, and an unmirrored one 10 px lower.
TEST_F(DialogueBoxLayout, TheBubbleOpensForEachNewSpeakerAndTakesItsTypesOffset) {
  writeSidePortrait("l", "left");
  writeSidePortrait("r", "right");
  Dynamic angryLeft = lineBy("l", "grr");
  angryLeft.set("boxState", Dynamic("angry"));
  Dynamic angryRight = lineBy("r", "grr");
  angryRight.set("boxState", Dynamic("angry"));
  Dynamic odd = lineBy("r", "what");
  odd.set("boxState", Dynamic("furious"));
  Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>(dialogueOf({lineBy("l"), angryLeft, angryRight, odd}));
  FlxSprite& bubble = *box->box;
  // The opening's offset was worked out before the bubble was mirrored.
  EXPECT_EQ(animOf(bubble), "normalOpen");
  EXPECT_TRUE(bubble.get_flipX());
  EXPECT_EQ(bubble.offset->get_x(), 10);
  EXPECT_EQ(bubble.offset->get_y(), 10);
  for (int i = 0; i < 30; ++i) box->update(1.0 / 60);
  EXPECT_EQ(animOf(bubble), "normal");
  EXPECT_EQ(bubble.offset->get_y(), 0);

  box->startNextDialog();  // the same speaker, angry: the angry loop at once
  EXPECT_EQ(animOf(bubble), "angry");
  EXPECT_EQ(bubble.offset->get_x(), 50);
  EXPECT_EQ(bubble.offset->get_y(), 65);
  box->startNextDialog();  // another speaker on the right
  EXPECT_EQ(animOf(bubble), "angryOpen");
  EXPECT_FALSE(bubble.get_flipX());
  for (int i = 0; i < 30; ++i) box->update(1.0 / 60);
  EXPECT_EQ(animOf(bubble), "angry");
  EXPECT_EQ(bubble.offset->get_x(), 50);
  EXPECT_EQ(bubble.offset->get_y(), 75);
  box->startNextDialog();  // an unknown bubble type is the normal one
  EXPECT_EQ(animOf(bubble), "normal");
  EXPECT_EQ(box->lastBoxType, "normal");
  box->destroy();
}

// The speaker's talking speed follows the line's typing speed: 24 frames a
// second at the default 0.05 s a letter, 480 frames a second slower per
// 5 s a letter more, held within 12 to 48.
TEST_F(DialogueBoxLayout, TheSpeakersFrameRateFollowsTheLinesTypingSpeed) {
  writeSidePortrait("l", "left");
  struct Case {
    double speed, rate;
    const char* plays;
  };
  const Case cases[] = {{0.05, 24, "talk"}, {0.1, 19.2, "talk"}, {0.5, 12, "talk"},
                        {0, 28.8, "talk-IDLE"}, {-1, 48, "talk-IDLE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Dynamic line = lineBy("l", "some words");
    line.set("speed", Dynamic(c.speed));
    Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>(dialogueOf({line}));
    DialogueCharacter& p = *box->arrayCharacters[0];
    EXPECT_EQ(animOf(p), c.plays) << "a line shown whole at once starts the idle animation";
    EXPECT_NEAR(p.animation->get_curAnim()->get_frameRate(), c.rate, 1e-9);
    box->destroy();
  }
}

// Defaults a started line writes into its own record.
TEST_F(DialogueBoxLayout, AStartedLineGetsTheDefaultsOfWhatItLacks) {
  writeSidePortrait("l", "left");
  Dynamic bare = Dynamic::record();
  bare.set("portrait", Dynamic("l"));
  Dynamic wrong = Dynamic::record();
  wrong.set("portrait", Dynamic("l"));
  wrong.set("text", Dynamic(12));
  wrong.set("speed", Dynamic("fast"));
  TraceCapture traces;
  Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>(dialogueOf({bare, wrong}));
  EXPECT_FALSE(traces.mentions("Dialogue line 1")) << "absent values are no fault";
  const Dynamic first = box->dialogueList.get("dialogue").at(0);
  EXPECT_EQ(first.get("text").asString(), " ");
  EXPECT_EQ(first.get("boxState").asString(), "normal");
  EXPECT_EQ(first.get("speed").asNumber(), 0.05);
  box->startNextDialog();
  const Dynamic second = box->dialogueList.get("dialogue").at(1);
  EXPECT_EQ(second.get("text").asString(), " ");
  EXPECT_EQ(second.get("speed").asNumber(), 0.05);
  EXPECT_EQ(box->textToType, " ");
  EXPECT_TRUE(traces.mentions("Dialogue line 2: \"text\" is not a text"));
  EXPECT_TRUE(traces.mentions("Dialogue line 2: \"speed\" is not a number"));
  box->destroy();
}

// A speaker without a portrait file anywhere is drawn from the default
// portrait's file under its own name, and said so.
TEST_F(DialogueBoxLayout, ASpeakerWithoutAPortraitFileIsReportedAndDrawnFromTheDefault) {
  TraceCapture traces;
  Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>(dialogueOf({lineBy("nobody")}));
  ASSERT_EQ(box->arrayCharacters.size(), 1u);
  EXPECT_EQ(box->arrayCharacters[0]->curCharacter, "nobody");
  EXPECT_EQ(box->arrayCharacters[0]->jsonFile.get("image").asString(), "bf");
  EXPECT_TRUE(traces.mentions("Dialogue portrait \"nobody\" has no portrait file"));
  box->destroy();
}

// For n lines the line-start callback runs n − 1 times: the first line
// starts before the owner can set it.
TEST_F(DialogueBoxLayout, TheLineStartCallbackRunsOncePerLineAfterTheFirst) {
  writeSidePortrait("l", "left");
  Ref<DialogueBoxMorva> box = make<DialogueBoxMorva>(dialogueOf({lineBy("l"), lineBy("l"), lineBy("l")}));
  int next = 0;
  box->nextDialogueThing = [&next] { ++next; };
  while (box->currentText < 3) box->startNextDialog();
  EXPECT_EQ(next, 2);
  box->destroy();
}

}  // namespace
