// Script sounds on a running song screen, driven by small scripts of our own
// with sounds of a mods folder, their audio mixed frame by frame on the
// hand-stepped clock: tags (without dots, two characters for stop, pause and
// resume), replacing, fading, seeking, the music, the end events heard once,
// the song's pause, sound names kept inside the content folders, and the
// log bounded under a flood of refused sounds (counted on the game's clock).

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Trace.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/objects/DebugLuaText.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/ScriptSongEnv.h"

namespace {

// The table heard keeps one string for each tag, and onSoundFinished appends 'done ' to it, so a
// second end event for the same tag reads 'done done ' and fails an equality check. log turns a
// tag that was never heard into an empty string. play passes a fixed volume of 1, which the fade
// tests take as their starting point.
constexpr const char* kLuaSoundsScript = R"(
  heard = {}
  function onSoundFinished(tag) heard[tag] = (heard[tag] or '') .. 'done ' end
  function log(tag) return heard[tag] or '' end
  function play(name, tag) playSound(name, 1, tag) end
  function stop(tag) stopSound(tag) end
  function pause(tag) pauseSound(tag) end
  function resume(tag) resumeSound(tag) end
  function volume(tag) return getSoundVolume(tag) end
  function setVolume(tag, v) setSoundVolume(tag, v) end
  function time(tag) return getSoundTime(tag) end
  function seek(tag, ms) setSoundTime(tag, ms) end
  function fadeIn(tag, d, from, to) soundFadeIn(tag, d, from, to) end
  function fadeOut(tag, d, to) soundFadeOut(tag, d, to) end
  function fadeCancel(tag) soundFadeCancel(tag) end
)";

class TavrelLuaSoundsTest : public ScriptSongEnv {
 protected:
  // The text in more is appended to the shared functions in one script, so it can add callbacks
  // that also write to heard, as the timer test does. blip lasts 0.5 s and hum 3 s; the tick
  // counts in the tests are worked out from these lengths, at 60 ticks to the second.
  void openWith(const std::string& more = "") {
    sound("blip", 0.5);
    sound("hum", 3);
    script("snd", std::string(kLuaSoundsScript) + more);
    openSong();
  }
  Dynamic run(const std::string& fn, std::vector<Dynamic> args = {}) { return host("snd").call(fn, args); }
  std::string log(const std::string& tag) { return run("log", {Dynamic(tag)}).asString(); }
  // Fits only script functions that take the tag alone and return a number, such as volume and
  // time.
  double number(const std::string& fn, const std::string& tag) { return run(fn, {Dynamic(tag)}).asNumber(); }
  // Steps until the song's instrumental plays.
  void untilTheSongPlays() {
    // The bound of 900 ticks turns a song that never starts into a failed assertion instead of an
    // endless loop. A failed ASSERT in this helper returns from the helper only, so the calling
    // test still runs on.
    for (int i = 0; i < 900 && screen->startingSong; ++i) tick();
    ASSERT_FALSE(screen->startingSong);
    ASSERT_TRUE(FlxG::sound->music && FlxG::sound->music->get_playing());
  }
  // Uses find, because operator[] would insert an empty entry and upset the checks on the map's
  // size. The result is a Ref, so a test can go on questioning a sound after its tag has been
  // dropped; null means the tag holds nothing.
  Ref<FlxSound> held(const std::string& tag) {
    auto it = screen->modchartSounds.find(tag);
    return it == screen->modchartSounds.end() ? nullptr : it->second;
  }
  static int playingSounds() {
    int n = 0;
    // A slot of the list may be empty, hence the null check before the sound is asked.
    for (int32_t i = 0; i < FlxG::sound->list->slotCount(); ++i)
      if (FlxSound* s = FlxG::sound->list->member(i); s && s->get_playing()) ++n;
    return n;
  }
  void press(SDL_Scancode key) {
    // The key goes down before one tick and up before the next, so a press costs two ticks of game
    // time, about 33 ms.
    push({bt_test::keyEvent(SDL_KEYDOWN, key)});
    tick();
    push({bt_test::keyEvent(SDL_KEYUP, key)});
    tick();
  }
};

TEST_F(TavrelLuaSoundsTest, ATagHoldsOneSoundWithoutDotsAndItsEndIsHeardOnce) {
  openWith();
  run("play", {Dynamic("blip"), Dynamic("a.b")});
  run("play", {Dynamic("blip")});  // untagged: kept nowhere
  ASSERT_TRUE(held("ab"));
  // An untagged sound stored under an empty key would make this 2.
  EXPECT_EQ(screen->modchartSounds.size(), 1u);
  run("stop", {Dynamic("a.b")});
  // playSound strips the dots when it stores the tag, but stopSound looks the tag up as written,
  // so 'a.b' does not reach the sound kept as 'ab'.
  EXPECT_TRUE(held("ab")->get_playing()) << "the dotted tag names nothing";

  run("play", {Dynamic("blip"), Dynamic("twice")});
  tick(6);
  EXPECT_GT(number("time", "twice"), 50);
  // Counted just before the replacement: one sound stops and one starts, so the count must stay
  // the same. If the first kept playing, it would be one higher.
  const int sounding = playingSounds();
  run("play", {Dynamic("blip"), Dynamic("twice")});
  EXPECT_LT(number("time", "twice"), 20) << "replaced by a sound from its start";
  EXPECT_EQ(playingSounds(), sounding) << "the first stopped as the second started";

  // The second 'twice' began 6 ticks after 'ab', so here it has played 27 ticks, 0.45 s of its 0.5
  // s, and its log must still be empty. Ten ticks later it has played about 0.62 s and has ended.
  tick(27);  // 0.55 s: the first two have ended
  EXPECT_EQ(log("ab"), "done ");
  EXPECT_FALSE(held("ab"));
  EXPECT_EQ(log("twice"), "");
  tick(10);
  EXPECT_EQ(log("twice"), "done ") << "only the second reports";
  EXPECT_TRUE(screen->modchartSounds.empty());
  tick(30);
  EXPECT_EQ(log("ab"), "done ");
  EXPECT_EQ(log("twice"), "done ");
  // The untagged sound has ended as well, and its end must not reach the script under an empty
  // tag.
  EXPECT_EQ(log(""), "");
}

TEST_F(TavrelLuaSoundsTest, StopPauseAndResumeNeedTwoCharactersFadesAndVolumeDoNot) {
  openWith();
  run("play", {Dynamic("hum"), Dynamic("x")});
  run("play", {Dynamic("hum"), Dynamic("xy")});
  // Both sounds are held here because stopSound takes 'xy' out of the map, and its playing state
  // is still read after that.
  Ref<FlxSound> one = held("x"), two = held("xy");
  ASSERT_TRUE(one && two);
  tick(6);
  // pauseSound and stopSound ignore a tag of one character, so the sound plays on and keeps its
  // place in the map. The volume calls below accept the same tag.
  for (const char* fn : {"pause", "stop"}) run(fn, {Dynamic("x")});
  EXPECT_TRUE(one->get_playing());
  EXPECT_EQ(held("x"), one);
  run("setVolume", {Dynamic("x"), Dynamic(0.3)});
  EXPECT_DOUBLE_EQ(number("volume", "x"), 0.3);

  run("pause", {Dynamic("xy")});
  EXPECT_FALSE(two->get_playing());
  const double at = number("time", "xy");
  EXPECT_GT(at, 50);
  tick(12);
  // Compared for exact equality, since a paused position must not creep forward at all in 12
  // ticks.
  EXPECT_EQ(number("time", "xy"), at) << "paused where it was";
  run("resume", {Dynamic("xy")});
  run("resume", {Dynamic("xy")});  // playing already: goes on
  tick(12);
  EXPECT_TRUE(two->get_playing());
  // Twelve ticks are 200 ms. at is near 100, so a second resume that began the sound again would
  // read about 200 instead of 300, which is outside the tolerance of 30.
  EXPECT_NEAR(number("time", "xy"), at + 200, 30);
  run("stop", {Dynamic("xy")});
  EXPECT_FALSE(two->get_playing());
  EXPECT_FALSE(held("xy"));
  tick(60);
  EXPECT_EQ(log("xy"), "") << "a stopped sound reports nothing";
}

TEST_F(TavrelLuaSoundsTest, FadesAndVolumesStayWithinRangeAndLeaveTheSoundPlaying) {
  // Debug mode is switched on because the deprecation message checked at the end is shown only
  // then.
  openWith(R"(
    function onCreate() luaDebugMode = true end
    function oldFade() musicFadeIn(0.5) end
  )");
  untilTheSongPlays();
  run("play", {Dynamic("hum"), Dynamic("hm")});
  Ref<FlxSound> hum = held("hm");
  run("fadeOut", {Dynamic("hm"), Dynamic(seconds(30)), Dynamic(0.0)});
  // The fade runs from 1 to 0 over 30 ticks, so 15 ticks bring it to about 0.5. The next 16 make
  // 31, one past its end, where the final value must be exact.
  tick(15);
  EXPECT_NEAR(number("volume", "hm"), 0.5, 0.02);
  tick(16);
  EXPECT_DOUBLE_EQ(number("volume", "hm"), 0);
  EXPECT_TRUE(hum->get_playing()) << "faded out, still playing";

  run("fadeIn", {Dynamic("hm"), Dynamic(seconds(30)), Dynamic(0.2), Dynamic(0.8)});
  tick(31);
  EXPECT_DOUBLE_EQ(number("volume", "hm"), 0.8);
  struct Case {
    double set;
    double read;
  };
  // Each case starts from the volume the last one left. 2 is cut to 1 and -1 to 0, while NaN comes
  // after 0.4 and must leave that value alone, so the order of the cases matters.
  for (const Case& c : {Case{2, 1}, Case{-1, 0}, Case{0.4, 0.4}, Case{std::nan(""), 0.4}}) {
    run("setVolume", {Dynamic("hm"), Dynamic(c.set)});
    EXPECT_DOUBLE_EQ(number("volume", "hm"), c.read) << c.set;
  }
  run("fadeOut", {Dynamic("hm"), Dynamic(std::nan("")), Dynamic(std::nan(""))});
  tick();
  EXPECT_DOUBLE_EQ(number("volume", "hm"), 0) << "a fade of no number ends at once, at its default";
  // An unknown tag reads as volume 0 and raises no error.
  EXPECT_DOUBLE_EQ(number("volume", "nothing"), 0);

  // The empty tag is the music.
  run("fadeOut", {Dynamic(""), Dynamic(seconds(15)), Dynamic(0.25)});
  tick(16);
  EXPECT_DOUBLE_EQ(FlxG::sound->music->get_volume(), 0.25);
  // getSoundVolume accepts the empty tag, unlike getSoundTime, which gives 0 for it in the seeking
  // test.
  EXPECT_DOUBLE_EQ(number("volume", ""), 0.25);
  run("fadeOut", {Dynamic(""), Dynamic(seconds(30)), Dynamic(0.0)});
  // Five of the 30 ticks are enough for the volume to have left 0.25 without reaching 0, so the
  // cancel meets a fade that is still under way.
  tick(5);
  run("fadeCancel", {Dynamic("")});
  const double kept = FlxG::sound->music->get_volume();
  EXPECT_LT(kept, 0.25);
  tick(10);
  EXPECT_DOUBLE_EQ(FlxG::sound->music->get_volume(), kept) << "the music's fade was cancelled";
  run("oldFade");
  // The script gives only a duration of 0.5 s, which is 30 ticks, so the volume must rise to the
  // default target of 1 within these 33.
  tick(33);
  EXPECT_DOUBLE_EQ(FlxG::sound->music->get_volume(), 1);
  EXPECT_EQ(screen->luaDebugGroup->member(0)->get_text(), "musicFadeIn is deprecated! Use soundFadeIn instead.");
}

TEST_F(TavrelLuaSoundsTest, ASoundWhoseFadeIsCancelledLeavesItsTagToANewerSound) {
  openWith();
  run("play", {Dynamic("blip"), Dynamic("fc")});
  // Cancelling the fade drops the tag while the sound plays on, so this Ref is the test's only way
  // to follow it.
  Ref<FlxSound> old = held("fc");
  run("fadeOut", {Dynamic("fc"), Dynamic(2.0), Dynamic(0.0)});
  tick(6);
  run("fadeCancel", {Dynamic("fc")});
  EXPECT_FALSE(held("fc")) << "forgotten with its fade";
  // Six of the 120 ticks of the fade have run, so the volume is a little under 1, and it must stay
  // there.
  const double volume = old->get_volume();
  EXPECT_LT(volume, 1);
  tick(6);
  EXPECT_DOUBLE_EQ(old->get_volume(), volume) << "the fade no longer runs";
  EXPECT_TRUE(old->get_playing());

  run("play", {Dynamic("blip"), Dynamic("fc")});
  Ref<FlxSound> newer = held("fc");
  // The old sound had played 12 ticks before the newer one began. Now it is at 36 ticks, past its
  // 0.5 s, while the newer one is at 0.4 s and still playing, so the 'done ' in the log comes from
  // the old one.
  tick(24);  // 0.6 s: the old one has ended
  EXPECT_EQ(log("fc"), "done ");
  EXPECT_EQ(held("fc"), newer) << "the old one's end leaves the newer sound its tag";
  // Stopping by tag shows that the tag still leads to the newer sound, and the log must not gain a
  // second 'done '.
  run("stop", {Dynamic("fc")});
  EXPECT_FALSE(newer->get_playing());
  tick(30);
  EXPECT_EQ(log("fc"), "done ");
}

TEST_F(TavrelLuaSoundsTest, SeekingKeepsAPausedSoundPausedAndTheMusicHasNoTime) {
  openWith();
  untilTheSongPlays();
  run("play", {Dynamic("hum"), Dynamic("sk")});
  Ref<FlxSound> hum = held("sk");
  tick(10);
  run("pause", {Dynamic("sk")});
  // A seek moves the position of a paused sound without starting it.
  run("seek", {Dynamic("sk"), Dynamic(2000.0)});
  EXPECT_FALSE(hum->get_playing());
  EXPECT_DOUBLE_EQ(number("time", "sk"), 2000);
  tick(10);
  EXPECT_DOUBLE_EQ(number("time", "sk"), 2000);
  run("resume", {Dynamic("sk")});
  // Thirty ticks from 2000 ms lead to 2500 ms, still inside the 3 s of hum.
  tick(30);
  EXPECT_TRUE(hum->get_playing());
  EXPECT_NEAR(number("time", "sk"), 2500, 30);

  // A playing sound plays on from where it was sent.
  run("seek", {Dynamic("sk"), Dynamic(500.0)});
  EXPECT_TRUE(hum->get_playing());
  tick(6);
  EXPECT_NEAR(number("time", "sk"), 600, 30);
  run("seek", {Dynamic("sk"), Dynamic(std::nan(""))});
  EXPECT_NEAR(number("time", "sk"), 600, 30) << "no number, no seek";

  // The music is playing at this point, so the 0 is the answer to the empty tag and not its real
  // position.
  EXPECT_DOUBLE_EQ(number("time", ""), 0);
  EXPECT_DOUBLE_EQ(number("time", "nothing"), 0);
}

TEST_F(TavrelLuaSoundsTest, ScriptMusicPlaysOnceUnlessAskedToLoop) {
  sound("tune", 0.25, "music");
  // Without an argument the script passes only the name, so the defaults for volume and looping
  // are what is tested; otherwise the volume is 0.5.
  openWith(R"(
    function music(loop) if loop == nil then playMusic('tune') else playMusic('tune', 0.5, loop) end end
  )");
  untilTheSongPlays();
  // The instrumental is set to 0.3 first, so the 1 read below must come from playMusic's default
  // and not from a volume carried over.
  FlxG::sound->music->set_volume(0.3);
  run("music");
  Ref<FlxSound> music = FlxG::sound->music;
  ASSERT_TRUE(music && music->get_playing());
  EXPECT_NEAR(music->get_length(), 250, 2) << "the script's music took the instrumental's place";
  EXPECT_FALSE(music->looped);
  EXPECT_DOUBLE_EQ(music->get_volume(), 1);

  run("music", {Dynamic(true)});
  EXPECT_TRUE(FlxG::sound->music->looped);
  EXPECT_DOUBLE_EQ(FlxG::sound->music->get_volume(), 0.5);
  run("music", {Dynamic(false)});
  EXPECT_FALSE(FlxG::sound->music->looped);
}

TEST_F(TavrelLuaSoundsTest, SoundNamesOutsideTheContentFoldersPlayNothing) {
  openWith(R"(function music(name) playMusic(name) end)");
  untilTheSongPlays();
  // The loop compares this same object, so music replaced by a new sound shows up even if that one
  // is playing too.
  Ref<FlxSound> music = FlxG::sound->music;
  ASSERT_TRUE(music && music->get_playing());
  const int32_t listed = FlxG::sound->list->slotCount();
  TraceCapture traces;
  // A step up out of the folder, an absolute path, a drive prefix and a plain name with no file
  // behind it must all end the same way.
  for (const char* name : {"../../outside", "/etc/passwd", "c:blip", "missing"}) {
    // A valid sound takes the tag first, so that the refused call has something to stop.
    run("play", {Dynamic("blip"), Dynamic("ok")});
    run("play", {Dynamic(name), Dynamic("ok")});
    EXPECT_FALSE(held("ok")) << name << ": the tag's earlier sound is stopped and nothing new is kept";
    run("play", {Dynamic(name)});
    run("music", {Dynamic(name)});
    EXPECT_EQ(FlxG::sound->music, music) << name;
    EXPECT_TRUE(music->get_playing()) << name << ": the music plays on";
    EXPECT_TRUE(traces.mentions(name)) << name << ": a diagnostic names it";
  }
  // Each round plays a blip that is stopped again, and the list may grow by one slot at most over
  // the four rounds.
  EXPECT_LE(FlxG::sound->list->slotCount(), listed + 1) << "no silent sound is left behind";
}

TEST_F(TavrelLuaSoundsTest, TaggedSoundsWaitWithThePausedSongAndEndWithIt) {
  // 'song' is stopped only by the song's pause and 'mine' by its own script, so the resume must
  // tell the two apart.
  openWith(R"(
    function start()
      playSound('hum', 1, 'song')
      playSound('hum', 1, 'mine')
      pauseSound('mine')
      doTweenX('move', 'boyfriend', boyfriendTo, 1, '')
      runTimer('tick', 0.5)
    end
    function onTimerCompleted(tag) heard[tag] = (heard[tag] or '') .. 'timer ' end
  )");
  for (int i = 0; i < 600 && !screen->startedCountdown; ++i) tick();
  tick(30);
  const double x = screen->boyfriend->get_x();
  // start reads boyfriendTo when it sets up the tween, so the global has to be set before the
  // call.
  host("snd").set("boyfriendTo", Dynamic(x + 100));
  run("start");
  Ref<FlxSound> playing = held("song"), paused = held("mine");
  // After 0.2 s the timer of 0.5 s and the tween of 1 s are both still running when the pause
  // begins.
  tick(12);

  press(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(screen->paused);
  EXPECT_FALSE(playing->get_playing());
  const double at = number("time", "song");
  const double movedTo = screen->boyfriend->get_x();
  // One second is longer than the 0.3 s the timer has left, so a timer that ran on during the
  // pause would show in the log.
  tick(60);
  EXPECT_DOUBLE_EQ(number("time", "song"), at);
  EXPECT_DOUBLE_EQ(screen->boyfriend->get_x(), movedTo);
  EXPECT_EQ(log("tick"), "");

  tick(10);
  press(SDL_SCANCODE_RETURN);  // "Resume"
  ASSERT_FALSE(screen->paused);
  EXPECT_TRUE(playing->get_playing());
  EXPECT_FALSE(paused->get_playing()) << "paused by its script, it stays paused";
  tick(12);
  EXPECT_NEAR(number("time", "song"), at + 200, 40);
  EXPECT_GT(screen->boyfriend->get_x(), movedTo);

  FlxG::switchState(make<MusicBeatState>());
  tick(5);
  EXPECT_FALSE(playing->get_playing()) << "the song's sounds end with it";
}

// ---- the log under a flood of refusals

int64_t floodGameClockMs() { return FlxG::game ? FlxG::game->ticks : 0; }
// Script time stands still: the flood, not the script's share, is tested.
int64_t floodStillMicros() { return 0; }

// The trace function and the script clock are shared by the whole process, so the fixture saves
// them before a test changes them and TearDown puts them back for the tests that follow.
class LogFloodTest : public ScriptSongEnv {
 protected:
  void SetUp() override {
    ScriptSongEnv::SetUp();
    // A skip in the base SetUp returns from that function only, so the derived one has to check
    // for it and leave by itself.
    if (IsSkipped()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-flood-XXXXXX").string();
    // mkstemp writes the chosen name into the buffer in place of the six X characters, so pattern
    // holds the real path only after this call.
    const int fd = ::mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    log_ = pattern;
    // fdopen takes over the descriptor, so the fclose in TearDown closes both.
    file_ = ::fdopen(fd, "w");
    ASSERT_NE(file_, nullptr);
    previousTrace_ = traceFunction();
    previousClock_ = TavrelLua::clock;
    // With no function set, traces go through the standard routine, which is the one whose limits
    // are under test.
    setTraceFunction(nullptr);
  }
  void TearDown() override {
    // The output is turned away from the file before fclose, so no trace can be written to a
    // closed stream.
    setTraceOutput(nullptr);
    setTraceClock(nullptr);
    setTraceFunction(previousTrace_);
    TavrelLua::clock = previousClock_;
    if (file_) std::fclose(file_);
    std::error_code ec;
    // The overload with an error code does not throw when the file cannot be removed.
    std::filesystem::remove(log_, ec);
    ScriptSongEnv::TearDown();
  }
  // From here on the standard routine writes to the test's file, its
  // seconds read on the game's clock.
  void listen() {
    setTraceOutput(file_);
    setTraceClock(&floodGameClockMs);
  }

  std::filesystem::path log_;
  std::FILE* file_ = nullptr;
  TraceFunction previousTrace_ = nullptr;
  int64_t (*previousClock_)() = nullptr;
};

TEST_F(LogFloodTest, TwoThousandRefusedSoundsAFrameForTwoSecondsWriteWellUnderAMegabyte) {
  // The two dots stand inside the quotes, so each call asks for the one name nope..i and not for a
  // numbered series. The refusals therefore repeat the same text, which the log can fold together.
  script("flood", R"(
    calls = 0
    function onUpdate()
      for i = 1, 2000 do playSound('nope..i') end
      calls = calls + 2000
    end
    function count() return calls end
  )");
  openSong();
  TavrelLua::clock = &floodStillMicros;
  listen();
  // Updates may already have run before listen, so only the calls made from here on are compared
  // with the file.
  const int64_t before = host("flood").call("count").asInt();
  tick(120);
  const int64_t calls = host("flood").call("count").asInt() - before;
  ASSERT_GE(calls, 120 * 2000) << "the script ran every frame";
  // finishTraces comes first, so that whatever it writes is covered by the flush; the file is read
  // by its path below and would miss text still in the stream's buffer.
  finishTraces();
  std::fflush(file_);

  const uintmax_t bytes = std::filesystem::file_size(log_);
  // The bound is 262144 bytes. With 240000 calls or more, even 20 bytes for each would come to 4.8
  // million.
  EXPECT_LT(bytes, uintmax_t{256} << 10);
  // Every refusal is accounted for: each line naming the sound is either
  // written or counted on a line that says how many times it came again.
  std::ifstream in(log_);
  const std::regex repeated(R"( \(repeated (\d+) more times\)$)");
  std::map<std::string, int64_t> seen;
  int64_t notWritten = 0;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (line.find(" lines not written") != std::string::npos) {
      // The count starts at the fourth character of such a line, and stoll stops at the first
      // character after the digits.
      notWritten += std::stoll(line.substr(3));
    } else if (line.find("nope..i") == std::string::npos) {
      continue;
    } else if (std::regex_search(line, m, repeated)) {
      // The text before the suffix is the key, so the repeats are added to the same entry as the
      // line's first copy: one written line followed by one with 1999 more repeats makes 2000.
      seen[line.substr(0, static_cast<size_t>(m.position(0)))] += std::stoll(m[1].str());
    } else {
      ++seen[line];
    }
  }
  ASSERT_FALSE(seen.empty()) << "the refusal is in the log";
  // A line that was dropped is not known by its text, so the dropped total is added to the count
  // of each distinct line before it is compared with the calls.
  for (const auto& [line, times] : seen) EXPECT_EQ(times + notWritten, calls) << line;
}

}  // namespace
