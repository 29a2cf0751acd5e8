// Type-writer text: the timing of typing and erasing on a hand-stepped
// clock, the cursor's blink, line breaks put where the field wraps, the
// state changes and callbacks, skip keys fed as real SDL key events, and
// typing sounds heard through the mixer's loopback output.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../input/KeyboardGameEnv.h"
#include "../../system/SoundTestKit.h"
#include "engine/FlxG.h"
#include "engine/addons/text/FlxTypeText.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/math/FlxRandom.h"
#include "engine/text/FlxTextFormat.h"
#include "platform/TextField.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using bt_test::keyEvent;

// Loopback audio and the sound front end (the text sprite needs no more).
class FlxTypeTextTest : public soundkit::SoundFixture {
 protected:
  Ref<FlxTypeText> typeText(const std::string& text, int width = 0) {
    return make<FlxTypeText>(0, 0, width, text, 8);
  }
  // `n` updates of `seconds` each.
  static void run(FlxTypeText& t, int n, double seconds) {
    for (int i = 0; i < n; ++i) t.update(seconds);
  }
  static int count(const std::string& s, char c) { return int(std::count(s.begin(), s.end(), c)); }
};

}  // namespace

TEST_F(FlxTypeTextTest, CharactersAppearOnePerDelayAndSeveralInALongUpdate) {
  struct Case {
    const char* what;
    double delay;
    double step;
    int steps;
    const char* shown;
  };
  // Steps and delays are exact binary fractions, so the count is exact.
  const Case cases[] = {
      {"nothing before the first delay", 0.25, 0.125, 1, ""},
      {"one at the first delay", 0.25, 0.125, 2, "H"},
      {"one every second step", 0.25, 0.125, 7, "Hel"},
      {"four at once in an update four delays long", 0.0625, 0.25, 1, "Hell"},
      {"the remainder carries over", 0.25, 0.375, 2, "Hel"},  // 0.375 → 1 + 0.125, then 0.5 → 2
      {"never past the end", 0.0625, 100, 3, "Hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = typeText("Hello");
    t->start(c.delay);
    run(*t, c.steps, c.step);
    EXPECT_EQ(t->get_text(), c.shown);
    EXPECT_LE(t->_length, 5);
  }
  // The stated rhythm at 60 updates per second with 0.05 s per character:
  // ten characters in half a second, give or take the last one.
  auto t = typeText("abcdefghijklmnopqrstuvwxyz");
  t->start(0.05);
  run(*t, 30, 1.0 / 60);
  EXPECT_NEAR(t->_length, 10, 1);
}

TEST_F(FlxTypeTextTest, PrefixAndCursorShowAroundTheTypedPart) {
  auto t = typeText("ab\ncd");
  t->prefix = "> ";
  t->showCursor = true;
  t->cursorBlinkSpeed = 0.5;
  t->start(1000);  // nothing gets typed: only the cursor moves
  // Hidden while the blink timer is at most 0.25 s, shown above it, and back
  // to 0 once above 0.5 s.
  const char* expected[] = {"> ", "> ", "> |", "> |", "> |", "> ", "> "};
  for (const char* e : expected) {
    t->update(0.125);
    EXPECT_EQ(t->get_text(), e) << "cursor timer " << t->_cursorTimer;
  }
  // Never in front of a line feed.
  t->_length = 2;
  t->_cursorTimer = 0.4;
  t->update(0);
  EXPECT_EQ(t->get_text(), "> ab");
  t->_length = 3;
  t->update(0);
  EXPECT_EQ(t->get_text(), "> ab\n|");
  // Only the first character of the cursor text.
  t->cursorCharacter = "_-";
  t->_cursorTimer = 0.4;
  t->update(0);
  EXPECT_EQ(t->get_text(), "> ab\n_");
}

TEST_F(FlxTypeTextTest, LineBreaksGoWhereTheFieldWraps) {
  const std::string words = "one two three four five six seven";
  auto t = typeText(words, 60);
  t->set_text("");
  t->set_text(words);
  const int wrapped = t->textField->numLines();
  ASSERT_GT(wrapped, 2);
  t->set_text("");
  t->start(0.01);
  // Exactly the spaces where the field wrapped became line feeds: the text
  // reads the same with them put back, and lays out in as many lines.
  EXPECT_EQ(count(t->_finalText, '\n'), wrapped - 1);
  std::string back = t->_finalText;
  std::replace(back.begin(), back.end(), '\n', ' ');
  EXPECT_EQ(back, words);
  t->set_text(t->_finalText);
  EXPECT_EQ(t->textField->numLines(), wrapped);
  // A text typed so far is not shown by the measuring.
  EXPECT_EQ(t->get_text(), t->_finalText);

  // A huge text (from a mod's dialogue file, say) is broken in one layout,
  // the same way: at the spaces that end wrapped lines.
  std::string huge;
  while (huge.size() < 60000) huge += "lorem ipsum dolor sit amet ";
  auto big = typeText(huge, 300);
  big->set_text(huge);
  const int bigLines = big->textField->numLines();
  big->set_text("");
  big->start(0.01);
  EXPECT_EQ(count(big->_finalText, '\n'), bigLines - 1);
  std::string bigBack = big->_finalText;
  std::replace(bigBack.begin(), bigBack.end(), '\n', ' ');
  EXPECT_EQ(bigBack, huge);
  big->set_text(big->_finalText);
  EXPECT_EQ(big->textField->numLines(), bigLines);

  struct Case {
    const char* what;
    const char* text;
    int width;
  };
  const Case unchanged[] = {
      {"no spaces", "unbreakablewordthatiswiderthanthefield", 60},
      {"fits on one line", "a b c", 200},
      {"a field that sizes itself", "one two three four five six seven", 0},
      {"a leading space only", " word", 60},
  };
  for (const Case& c : unchanged) {
    SCOPED_TRACE(c.what);
    auto u = typeText(c.text, c.width);
    u->start();
    EXPECT_EQ(u->_finalText, c.text);
    EXPECT_EQ(u->get_text(), "");
  }
}

TEST_F(FlxTypeTextTest, TypingCompletesErasingEndsAndCallbacksFollow) {
  auto t = typeText("abc");
  std::vector<std::string> calls;
  t->start(0.25, false, false, std::nullopt, [&] { calls.push_back("complete " + t->get_text()); });
  run(*t, 3, 0.25);
  EXPECT_EQ(t->get_text(), "abc");
  EXPECT_FALSE(t->_typing);
  ASSERT_EQ(calls, std::vector<std::string>{"complete abc"});
  run(*t, 4, 0.25);  // idle: nothing more
  EXPECT_EQ(calls.size(), 1u);

  // A start without a callback keeps the old one; forced, it types anew.
  t->start(0.25, true);
  EXPECT_EQ(t->get_text(), "");
  run(*t, 3, 0.25);
  EXPECT_EQ(calls.size(), 2u);

  // Erasing, forced, shows the whole text first and ends at nothing.
  t->erase(0.125, true, std::nullopt, [&] { calls.push_back("erased"); });
  EXPECT_EQ(t->get_text(), "abc");
  run(*t, 2, 0.125);
  EXPECT_EQ(t->get_text(), "a");
  run(*t, 1, 0.125);
  EXPECT_EQ(t->get_text(), "");
  EXPECT_FALSE(t->_erasing);
  EXPECT_EQ(calls.back(), "erased");
  // An erase without a callback clears the old one.
  t->erase(0.125, true);
  run(*t, 5, 0.125);
  EXPECT_EQ(t->get_text(), "");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("erased")), 1);
}

TEST_F(FlxTypeTextTest, RestartsContinueOrBeginAfresh) {
  auto t = typeText("abcdef");
  t->start(0.25);
  run(*t, 4, 0.25);
  t->erase(0.25);
  run(*t, 2, 0.25);
  EXPECT_EQ(t->get_text(), "ab");
  // Not forced: typing goes on from what is shown.
  t->start(0.25);
  t->update(0.25);
  EXPECT_EQ(t->get_text(), "abc");
  // After resetText everything starts from nothing.
  t->resetText("xyz");
  EXPECT_EQ(t->get_text(), "");
  EXPECT_FALSE(t->_typing || t->_erasing || t->_waiting || t->paused);
  t->start(0.25);
  t->update(0.25);
  EXPECT_EQ(t->get_text(), "x");
  // Paused, the clock stands still.
  t->paused = true;
  run(*t, 8, 0.25);
  EXPECT_EQ(t->get_text(), "x");
}

TEST_F(FlxTypeTextTest, AutoEraseWaitsThenErases) {
  struct Case {
    const char* what;
    double wait;
    int updatesToEmpty;  // of 0.25 s after the update that completes
  };
  // "ab" erased at 0.25 s per character.
  const Case cases[] = {{"no wait: erasing starts in the completing update", 0, 2},
                        // the update that ends the wait erases already
                        {"half a second of wait", 0.5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = typeText("ab");
    t->waitTime = c.wait;
    t->eraseDelay = 0.25;
    int erased = 0;
    t->erase(std::nullopt, false, std::nullopt, nullptr);  // sets nothing to erase yet
    t->start(0.25, true, true);
    t->eraseCallback = [&] { ++erased; };
    run(*t, 2, 0.25);
    EXPECT_EQ(t->get_text(), "ab");
    EXPECT_EQ(t->_erasing, c.wait <= 0);
    EXPECT_EQ(t->_waiting, c.wait > 0);
    run(*t, c.updatesToEmpty - 1, 0.25);
    EXPECT_NE(t->get_text(), "");
    t->update(0.25);
    EXPECT_EQ(t->get_text(), "");
    EXPECT_EQ(erased, 1);
  }
  // Skipping while waiting empties the text without an erase callback.
  auto t = typeText("ab");
  int erased = 0;
  t->start(0.25, true, true);
  t->eraseCallback = [&] { ++erased; };
  run(*t, 2, 0.25);
  ASSERT_TRUE(t->_waiting);
  t->skip();
  t->update(0);
  EXPECT_EQ(t->get_text(), "");
  EXPECT_FALSE(t->_waiting);
  EXPECT_EQ(erased, 0);
}

TEST_F(FlxTypeTextTest, DegenerateDelaysAndEmptyTextsStillFinish) {
  int done = 0;
  struct Case {
    const char* what;
    const char* text;
    double delay;
  };
  const Case cases[] = {{"no delay", "abc", 0}, {"a negative delay", "abc", -1},
                        {"a delay that is not a number", "abc", std::nan("")}, {"an empty text", "", 0.05}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = typeText(c.text);
    t->start(c.delay, true, false, std::nullopt, [&] { ++done; });
    t->update(1.0 / 60);
    EXPECT_EQ(t->get_text(), c.text);
    EXPECT_FALSE(t->_typing);
    t->eraseDelay = c.delay;
    t->erase();
    t->update(1.0 / 60);
    EXPECT_EQ(t->get_text(), "");
    EXPECT_FALSE(t->_erasing);
  }
  EXPECT_EQ(done, 4);
}

TEST_F(FlxTypeTextTest, TypingVariationIsClampedAndStaysWithinItsRange) {
  auto t = typeText("abcdefghijklmnopqrstuvwxyz");
  t->setTypingVariation(2);
  EXPECT_EQ(t->_typeVarPercent, 1);
  EXPECT_TRUE(t->_typingVariation);
  t->setTypingVariation(-1);
  EXPECT_EQ(t->_typeVarPercent, 0);
  t->setTypingVariation(0.5);
  t->start(0.1);
  // In updates of 1 ms, each character comes between 0.1 × (1 − 0.25) and
  // 0.1 × (1 + 0.25) seconds after the one before (give or take an update).
  int last = 0, sinceLast = 0;
  double shortest = 1, longest = 0;
  for (int i = 0; i < 5000 && t->_typing; ++i) {
    t->update(0.001);
    ++sinceLast;
    if (t->_length != last) {
      if (last > 0) {
        shortest = std::min(shortest, sinceLast * 0.001);
        longest = std::max(longest, sinceLast * 0.001);
      }
      last = t->_length;
      sinceLast = 0;
    }
  }
  EXPECT_EQ(last, 26);
  EXPECT_GE(shortest, 0.075 - 0.0015);
  EXPECT_LE(longest, 0.125 + 0.0015);
  EXPECT_GT(longest - shortest, 0.01);  // the rhythm does vary
  t->setTypingVariation(0.5, false);
  EXPECT_FALSE(t->_typingVariation);
}

TEST_F(FlxTypeTextTest, EachStepPlaysOneSoundOfTheListOrTheClick) {
  std::vector<Ref<FlxSound>> list{bt_test::toneSound(1.0), bt_test::toneSound(1.0), bt_test::toneSound(1.0)};
  auto t = typeText("abcdefgh");
  t->sounds = list;
  t->start(0.25);
  std::vector<int> picked(3, 0);
  for (int i = 0; i < 8; ++i) {
    t->update(0.25);
    int playing = 0;
    for (size_t k = 0; k < list.size(); ++k)
      if (list[k]->get_playing()) {
        ++playing;
        ++picked[k];
      }
    if (t->_typing) {
      EXPECT_EQ(playing, 1) << "step " << i;  // the others were stopped
    }
  }
  // Completing stops them all.
  for (const auto& s : list) EXPECT_FALSE(s->get_playing());
  EXPECT_EQ(picked[0] + picked[1] + picked[2], 7);

  // With the built-in click as well, only the click plays, and it is heard.
  t->useDefaultSound = true;
  t->start(0.25, true);
  ASSERT_NE(t->_sound, nullptr);
  const Ref<FlxSound> click = t->_sound;
  t->update(0.25);
  EXPECT_TRUE(click->get_playing());
  for (const auto& s : list) EXPECT_FALSE(s->get_playing());
  const bt_test::Frames out = render(40);
  EXPECT_GT(soundkit::peak(out, 0, 0, out.size() / 2), 0.05);
  // Restarting reuses the one click instead of adding another.
  const int listed = FlxG::sound->list->length;
  t->start(0.25, true);
  t->erase(0.25, true);
  EXPECT_EQ(t->_sound, click);
  EXPECT_EQ(FlxG::sound->list->length, listed);
  t->destroy();
  EXPECT_FALSE(click->get_exists());
}

TEST_F(FlxTypeTextTest, TheBuiltInClickIsAShortMonoClip) {
  TypeSound click;
  ASSERT_TRUE(click.hasData());
  EXPECT_EQ(click.channels(), 1);
  EXPECT_EQ(click.sampleRate(), 44100);
  EXPECT_EQ(click.frames(), 2251);
  // Not silence.
  const auto pcm = click.decodePcm();
  ASSERT_NE(pcm, nullptr);
  int16_t loudest = 0;
  for (int16_t s : pcm->samples) loudest = std::max<int16_t>(loudest, int16_t(std::abs(s)));
  EXPECT_GT(loudest, 3000);
}

TEST_F(FlxTypeTextTest, MarkedUpTextIsTypedWithoutItsMarkers) {
  auto t = typeText("old");
  t->start(0.25);
  t->update(0.25);
  t->applyMarkup("*ab*c", {make<FlxTextFormatMarkerPair>(make<FlxTextFormat>(0xFF0000u), "*")});
  EXPECT_EQ(t->_finalText, "abc");
  EXPECT_EQ(t->get_text(), "");
  EXPECT_FALSE(t->_typing);
  t->start(0.25);
  run(*t, 3, 0.25);
  EXPECT_EQ(t->get_text(), "abc");
}

TEST_F(FlxTypeTextTest, ReachableByName) {
  const Dynamic made(Reflect::createInstance(
      "engine.addons.text.FlxTypeText", std::vector<Dynamic>{Dynamic(0.0), Dynamic(0.0), Dynamic(0), Dynamic("hey")}));
  auto* t = made.objectAs<FlxTypeText>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Reflect::field(made, "_finalText").asString(), "hey");
  EXPECT_EQ(Reflect::field(made, "delay").asNumber(), 0.05);
  Reflect::callMethod(made, "start", std::vector<Dynamic>{Dynamic(0.25), Dynamic(true)});
  EXPECT_TRUE(t->_typing);
  t->update(0.25);
  EXPECT_EQ(Reflect::field(made, "text").asString(), "h");
  EXPECT_EQ(Reflect::field(Dynamic(Reflect::resolveClass("engine.addons.text.FlxTypeText")), "helperString").asString(),
            "h");
}

// Skip keys reach the text as real key presses through the platform.
class FlxTypeTextKeysTest : public KeyboardGameEnv {};

TEST_F(FlxTypeTextKeysTest, ASkipKeyJustPressedFinishesTypingAndErasing) {
  auto t = make<FlxTypeText>(0, 0, 0, "a long line of text", 8);
  t->start(10, true, false, std::vector<int32_t>{32, 13});  // space, enter
  t->update(0);
  EXPECT_EQ(t->get_text(), "");
  // Another key does nothing.
  push({keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A)});
  step();
  t->update(0);
  EXPECT_EQ(t->get_text(), "");
  push({keyEvent(SDL_KEYUP, SDL_SCANCODE_A), keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
  step();
  t->update(0);
  EXPECT_EQ(t->get_text(), "a long line of text");
  EXPECT_FALSE(t->_typing);
  // Held down, it is not pressed again: erasing goes on.
  t->erase(10, true);
  step();
  t->update(0);
  EXPECT_EQ(t->get_text(), "a long line of text");
  push({keyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE), keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN)});
  step();
  t->update(0);
  EXPECT_EQ(t->get_text(), "");
  EXPECT_FALSE(t->_erasing);
}
