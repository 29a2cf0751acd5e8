// The editable text field driven by real SDL key, text-input and mouse
// events through the application's event pump.

#include "engine/addons/ui/FlxInputText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InputTextEnv.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxTimer.h"
#include "platform/TextField.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Regex.h"
#include "runtime/Utf16.h"

namespace {

const char* const kE = "\xC3\xA9";              // é
const char* const kCjk = "\xE4\xBD\xA0";        // 你
const char* const kWide = "\xF0\x9D\x94\xB8";   // 𝔸 (U+1D538, two UTF-16 units)

class FlxInputTextTest : public InputTextEnv {};

}  // namespace

// Characters come from the system's text input (so the user's layout and
// input method decide them), never twice through their key-down; a field
// without focus takes nothing.
TEST_F(FlxInputTextTest, TypedTextComesFromTextInputOnlyWhileFocused) {
  auto f = addField(10, 10, 150);
  typeKeys("ab");
  commit(kE);
  EXPECT_EQ(f->get_text(), "");
  EXPECT_TRUE(log.empty());

  f->set_hasFocus(true);
  typeKeys("ab");
  key(SDL_SCANCODE_2, kE);  // é on the 2 key of a French layout
  commit(kCjk);
  commit(kWide);
  EXPECT_EQ(f->get_text(), std::string("ab") + kE + kCjk + kWide);
  EXPECT_EQ(f->get_caretIndex(), 6);  // a b é 你 are one unit each, 𝔸 two
  const std::vector<std::string> expected = {
      "a|input", "ab|input", std::string("ab") + kE + "|input", std::string("ab") + kE + kCjk + "|input",
      std::string("ab") + kE + kCjk + kWide + "|input"};
  EXPECT_EQ(log, expected);

  // An input method's commit of two characters types both, in order.
  log.clear();
  key(SDL_SCANCODE_HOME);
  commit("\xE4\xBD\xA0\xE5\xA5\xBD");  // 你好
  EXPECT_EQ(utf16::substring(f->get_text(), 0, 2), "\xE4\xBD\xA0\xE5\xA5\xBD");
  EXPECT_EQ(f->get_caretIndex(), 2);
  EXPECT_EQ(log.size(), 2u);
}

// Editing keys, by a table of (text, caret, key) → (text, caret, action).
TEST_F(FlxInputTextTest, EditingKeysMoveAndDeleteWholeCharacters) {
  auto f = addField(10, 10, 150);
  f->set_hasFocus(true);
  const std::string wide = std::string("a") + kWide + "b";  // units: a, pair, pair, b
  struct Case {
    const char* name;
    std::string text;
    int caret;
    SDL_Scancode key;
    std::string after;
    int caretAfter;
    const char* action;  // nullptr: no callback
  };
  const Case cases[] = {
      {"backspace at 0", "abc", 0, SDL_SCANCODE_BACKSPACE, "abc", 0, nullptr},
      {"delete at the end", "abc", 3, SDL_SCANCODE_DELETE, "abc", 3, nullptr},
      {"backspace", "abc", 2, SDL_SCANCODE_BACKSPACE, "ac", 1, "backspace"},
      {"delete", "abc", 1, SDL_SCANCODE_DELETE, "ac", 1, "delete"},
      {"enter", "abc", 1, SDL_SCANCODE_RETURN, "abc", 1, "enter"},
      {"left at 0", "abc", 0, SDL_SCANCODE_LEFT, "abc", 0, nullptr},
      {"right at the end", "abc", 3, SDL_SCANCODE_RIGHT, "abc", 3, nullptr},
      {"home", "abc", 2, SDL_SCANCODE_HOME, "abc", 0, nullptr},
      {"end", "abc", 1, SDL_SCANCODE_END, "abc", 3, nullptr},
      {"escape", "abc", 1, SDL_SCANCODE_ESCAPE, "abc", 1, nullptr},
      {"right over a pair", wide, 1, SDL_SCANCODE_RIGHT, wide, 3, nullptr},
      {"left over a pair", wide, 3, SDL_SCANCODE_LEFT, wide, 1, nullptr},
      {"backspace of a pair", wide, 3, SDL_SCANCODE_BACKSPACE, "ab", 1, "backspace"},
      {"delete of a pair", wide, 1, SDL_SCANCODE_DELETE, "ab", 1, "delete"},
      {"backspace of an accent", std::string("x") + kE, 2, SDL_SCANCODE_BACKSPACE, "x", 1, "backspace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f->set_text(c.text);
    f->set_caretIndex(c.caret);
    log.clear();
    key(c.key);
    EXPECT_EQ(f->get_text(), c.after);
    EXPECT_EQ(f->get_caretIndex(), c.caretAfter);
    if (c.action) {
      EXPECT_EQ(log, std::vector<std::string>{c.after + "|" + c.action});
    } else {
      EXPECT_TRUE(log.empty());
    }
  }
  // A caret place inside a pair moves to the pair's start; places outside
  // the text are none (-1), and then only Home and End move it.
  f->set_text(wide);
  EXPECT_EQ(f->set_caretIndex(2), 1);
  EXPECT_EQ(f->set_caretIndex(5), -1);
  EXPECT_EQ(f->set_caretIndex(-3), -1);
  log.clear();
  key(SDL_SCANCODE_DELETE);
  key(SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(f->get_text(), wide);
  EXPECT_TRUE(log.empty());
  key(SDL_SCANCODE_END);
  EXPECT_EQ(f->get_caretIndex(), 4);
  // Text replaced by a shorter one keeps the caret inside it.
  f->set_text("x");
  EXPECT_EQ(f->get_caretIndex(), 1);
}

// Case, filters and the length limit on typed text and on the text already
// there.
TEST_F(FlxInputTextTest, FiltersCaseAndLengthLimitApplyToTypingAndToTheText) {
  auto f = addField(10, 10, 150);
  f->set_hasFocus(true);

  f->set_filterMode(FlxInputText::ONLY_NUMERIC);
  typeKeys("a");
  EXPECT_EQ(f->get_text(), "");
  EXPECT_TRUE(log.empty());  // nothing inserted, nothing reported
  typeKeys("1");
  EXPECT_EQ(f->get_text(), "1");
  f->set_filterMode(FlxInputText::NO_FILTER);
  f->set_text("a1b2");
  f->set_filterMode(FlxInputText::ONLY_NUMERIC);
  EXPECT_EQ(f->get_text(), "12");
  f->set_text(std::string("a") + kE + "1");
  f->set_filterMode(FlxInputText::ONLY_ALPHANUMERIC);
  EXPECT_EQ(f->get_text(), "a1");  // letters outside a-z are not letters here
  f->set_filterMode(FlxInputText::ONLY_ALPHA);
  EXPECT_EQ(f->get_text(), "a");

  // An unknown mode is refused and the filter in force stays.
  EXPECT_THROW(f->set_filterMode(7), ArgumentError);
  EXPECT_EQ(f->get_filterMode(), FlxInputText::ONLY_ALPHA);
  // A plain write by name stores past the setter.
  Reflect::setField(Dynamic(static_cast<Object*>(f.get())), "filterMode", Dynamic(9), Access::Code, Write::Plain);
  EXPECT_EQ(f->get_filterMode(), 9);
  EXPECT_THROW(f->filter("x"), Error);

  // A custom pattern removes what it matches; without one nothing goes.
  f->set_customFilterPattern(std::make_shared<Regex>("[aeiou]", "g"));
  EXPECT_EQ(f->get_filterMode(), FlxInputText::CUSTOM_FILTER);
  f->set_text("");
  typeKeys("banana");
  EXPECT_EQ(f->get_text(), "bnn");
  f->set_customFilterPattern(nullptr);
  typeKeys("a");
  EXPECT_EQ(f->get_text(), "bnna");

  // Forced case, also beyond ASCII.
  f->set_filterMode(FlxInputText::NO_FILTER);
  f->set_text("");
  f->set_forceCase(FlxInputText::UPPER_CASE);
  typeKeys("a");
  commit(kE);
  EXPECT_EQ(f->get_text(), "A\xC3\x89");  // AÉ
  f->set_forceCase(FlxInputText::LOWER_CASE);
  EXPECT_EQ(f->get_text(), std::string("a") + kE);
  f->set_forceCase(FlxInputText::ALL_CASES);

  // The limit is the most units the text may hold.
  f->set_text("");
  f->set_maxLength(3);
  log.clear();
  typeKeys("abcd");
  EXPECT_EQ(f->get_text(), "abc");
  EXPECT_EQ(log.size(), 3u);
  f->set_maxLength(2);
  EXPECT_EQ(f->get_text(), "ab");
  // A pair that no longer fits is not typed; one unit still is.
  f->set_maxLength(3);
  commit(kWide);
  EXPECT_EQ(f->get_text(), "ab");
  commit(kE);
  EXPECT_EQ(f->get_text(), std::string("ab") + kE);
  // Cutting never leaves half a pair.
  f->set_maxLength(0);
  f->set_text(std::string("a") + kWide);
  f->set_maxLength(2);
  EXPECT_EQ(f->get_text(), "a");
}

// The caret stands where the laid-out text puts its characters: on a
// monospaced face every step is the face's advance (1233/2048 of the size
// for this face), and in a proportional face the caret places split the
// drawn ink into one group per character.
TEST_F(FlxInputTextTest, CaretPlacesFollowTheLaidOutGlyphs) {
  auto mono = addField(20, 20, 200, std::string("ab") + kE + "z", 16);
  mono->set_font(std::string("_typewriter"));
  mono->set_text(mono->get_text());
  const double advance = 16.0 * 1233 / 2048;
  mono->set_caretIndex(0);
  const double x0 = mono->caret->get_x();
  for (int i = 1; i <= 4; ++i) {
    mono->set_caretIndex(i);
    // Advances are whole 64ths of a pixel.
    EXPECT_NEAR(mono->caret->get_x() - x0, i * advance, i / 64.0) << i;
  }

  auto f = addField(20, 60, 250, std::string("W") + kE + kCjk + kWide + "k", 24, 0xFF000000, 0xFFFFFFFF);
  f->set_caretColor(0xFFFFFFFF);
  mono->kill();
  auto px = picture();
  const int units[] = {0, 1, 2, 3, 5, 6};  // the caret places between the five characters
  std::vector<int> edges;
  for (int u : units) {
    f->set_caretIndex(u);
    edges.push_back(static_cast<int>(std::lround(f->caret->get_x())));
  }
  // Dark pixels inside the field's white background, columns [from, to).
  const int bottom = 60 + static_cast<int>(f->get_height());
  auto inkIn = [&](int from, int to) {
    int n = 0;
    for (int x = from; x < to; ++x)
      for (int y = 60; y < bottom; ++y) n += (px->getPixel32(x, y) & 0xFF) < 128;
    return n;
  };
  EXPECT_EQ(inkIn(20, edges.front() - 1), 0) << "ink left of the first character";
  for (size_t i = 0; i + 1 < edges.size(); ++i) EXPECT_GT(inkIn(edges[i], edges[i + 1]), 0) << "character " << i;
  EXPECT_EQ(inkIn(edges.back() + 2, 20 + 250), 0) << "ink right of the last character";
}

// Clicks settle focus: into an unfocused field the caret goes to the end;
// into a focused one before the character clicked (or to the end right of
// the text); a click elsewhere takes focus away. Each callback runs once.
TEST_F(FlxInputTextTest, ClicksGiveAndTakeFocusAndPlaceTheCaret) {
  auto f = addField(40, 40, 150, std::string("abcd"), 16);
  int gained = 0, lost = 0;
  f->focusGained = [&] { ++gained; };
  f->focusLost = [&] { ++lost; };
  const auto box = f->textField->getCharBoundaries(1);  // "b" in field coordinates
  ASSERT_TRUE(box);
  const int bx = 40 + static_cast<int>(box->x + box->width / 2) - 1, by = 48;

  click(5, 5);
  EXPECT_EQ(gained + lost, 0);
  click(bx, by);
  EXPECT_TRUE(f->get_hasFocus());
  EXPECT_EQ(f->get_caretIndex(), 4);
  EXPECT_EQ(gained, 1);
  click(bx, by);
  EXPECT_EQ(f->get_caretIndex(), 1);
  click(40 + 140, by);
  EXPECT_EQ(f->get_caretIndex(), 4);
  EXPECT_EQ(gained, 1);
  click(5, 5);
  EXPECT_FALSE(f->get_hasFocus());
  EXPECT_EQ(lost, 1);
  click(6, 6);
  EXPECT_EQ(lost, 1);
}

// The caret blinks with half a second on and half off in game time, from
// the moment of focus; losing focus hides it and stops the timer.
TEST_F(FlxInputTextTest, TheCaretBlinksWhileFocused) {
  auto f = addField(10, 10, 150);
  EXPECT_FALSE(f->caret->get_visible());
  f->set_hasFocus(true);
  EXPECT_TRUE(f->caret->get_visible());
  std::vector<bool> seen;
  for (int i = 0; i < 3; ++i) {
    for (int s = 0; s < 500 / kStepMs; ++s) step();
    seen.push_back(f->caret->get_visible());
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
  f->set_hasFocus(false);
  for (int s = 0; s < 2 * 500 / kStepMs; ++s) step();
  EXPECT_FALSE(f->caret->get_visible());
}

// A text longer than the field scrolls so that the caret stays inside it,
// and back again for Home.
TEST_F(FlxInputTextTest, LongTextScrollsToKeepTheCaretInside) {
  auto f = addField(10, 10, 60);
  f->set_hasFocus(true);
  typeKeys("abcdefghijklmnopqrstu");
  EXPECT_GT(f->textField->scrollH(), 0);
  EXPECT_GE(f->caret->get_x(), f->get_x());
  EXPECT_LE(f->caret->get_x() + f->caret->get_width(), f->get_x() + 60);
  key(SDL_SCANCODE_HOME);
  EXPECT_EQ(f->textField->scrollH(), 0);
  EXPECT_NEAR(f->caret->get_x(), f->get_x() + 1, 1e-9);  // the gutter, less the drawing offset
  key(SDL_SCANCODE_END);
  EXPECT_LE(f->caret->get_x() + f->caret->get_width(), f->get_x() + 60);
}

// The border surrounds the background by its thickness; without a
// background colour neither sprite exists; the caret shows its colour.
TEST_F(FlxInputTextTest, BackgroundBorderAndCaretAreDrawn) {
  auto none = addField(10, 100, 80, std::string("x"), 8, 0xFF000000, 0);
  EXPECT_FALSE(none->backgroundSprite);
  EXPECT_FALSE(none->fieldBorderSprite);

  auto f = addField(40, 40, 100, std::string(""), 16, 0xFF000000, 0xFF00FF00);
  f->set_fieldBorderThickness(3);
  f->set_fieldBorderColor(0xFFFF0000);
  f->set_caretColor(0xFF0000FF);
  f->set_caretWidth(2);
  f->set_hasFocus(true);
  auto px = picture();
  EXPECT_TRUE(bt_test::near(px->getPixel32(38, 50), 0xFFFF0000));   // border, left
  EXPECT_TRUE(bt_test::near(px->getPixel32(90, 38), 0xFFFF0000));   // border, top
  EXPECT_TRUE(bt_test::near(px->getPixel32(36, 50), 0xFF000000));   // outside: the camera's black
  EXPECT_TRUE(bt_test::near(px->getPixel32(90, 50), 0xFF00FF00));   // background
  // The empty field's caret stands by the gutter.
  const int cx = static_cast<int>(f->caret->get_x()), cy = static_cast<int>(f->caret->get_y());
  EXPECT_EQ(cx, 41);
  EXPECT_TRUE(bt_test::near(px->getPixel32(cx + 1, cy + 5), 0xFF0000FF));
  EXPECT_TRUE(bt_test::near(px->getPixel32(cx + 2, cy + 5), 0xFF00FF00));

  // A graphic lost from the cache comes back before the next picture.
  FlxG::bitmap->clearCache();
  px = picture();
  EXPECT_TRUE(bt_test::near(px->getPixel32(38, 50), 0xFFFF0000));
  EXPECT_TRUE(bt_test::near(px->getPixel32(cx + 1, cy + 5), 0xFF0000FF));
}

// A field whose text changes every frame (a number shown live) keeps its
// border, background and caret graphics; a new colour or size remakes them.
TEST_F(FlxInputTextTest, TheBoxesFollowANewColourThicknessAndSizeAndKeepThroughNewTexts) {
  auto f = addField(40, 40, 100, std::string("0"), 16, 0xFF000000, 0xFF00FF00);
  f->set_fieldBorderThickness(2);
  f->set_fieldBorderColor(0xFFFF0000);
  picture();
  FlxGraphic* border = f->fieldBorderSprite->get_graphic().get();
  FlxGraphic* back = f->backgroundSprite->get_graphic().get();
  FlxGraphic* caretGraphic = f->caret->get_graphic().get();
  ASSERT_TRUE(border && back && caretGraphic);
  for (int i = 1; i <= 5; ++i) {
    f->set_text(std::to_string(i * 111));
    picture();
    EXPECT_EQ(f->fieldBorderSprite->get_graphic().get(), border) << i;
    EXPECT_EQ(f->backgroundSprite->get_graphic().get(), back) << i;
    EXPECT_EQ(f->caret->get_graphic().get(), caretGraphic) << i;
  }

  f->set_backgroundColor(0xFF0000FF);
  auto px = picture();
  EXPECT_TRUE(bt_test::near(px->getPixel32(130, 50), 0xFF0000FF)) << "the new colour shows";
  EXPECT_TRUE(bt_test::near(px->getPixel32(39, 50), 0xFFFF0000)) << "the border stays";
  f->set_fieldBorderThickness(4);
  px = picture();
  EXPECT_TRUE(bt_test::near(px->getPixel32(37, 50), 0xFFFF0000)) << "the wider border shows";
  f->set_size(24);
  px = picture();
  EXPECT_GE(f->caret->get_height(), 26);
  EXPECT_TRUE(bt_test::near(px->getPixel32(130, 40 + static_cast<int>(f->get_height()) - 2), 0xFF0000FF))
      << "the background grows with the text";
}

// Equal carets share one cached graphic under their key.
TEST_F(FlxInputTextTest, EqualCaretsShareOneGraphic) {
  auto a = addField(0, 0, 50, std::string("a"), 8, 0xFFFFFFFF);
  auto b = addField(0, 20, 50, std::string("b"), 8, 0xFFFFFFFF);
  a->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, 1);
  b->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, 1);
  a->calcFrame();
  b->calcFrame();
  ASSERT_TRUE(a->caret->get_graphic());
  EXPECT_EQ(a->caret->get_graphic()->key, "caret1x10c:-1b:OUTLINE,1,-16777216");
  EXPECT_EQ(a->caret->get_graphic().get(), b->caret->get_graphic().get());
  EXPECT_EQ(a->caret->get_width(), 3);
  EXPECT_EQ(a->caret->get_height(), 12);
}

// Params are a copy of the caller's list ending in one record of the text:
// giving the same list again neither grows it nor piles up records, and the
// record follows the text whenever it changes.
TEST_F(FlxInputTextTest, ParamsAreACopyEndingInOneRecordOfTheText) {
  auto f = addField(0, 0, 50, std::string("hi"));
  f->set_params(nullptr);
  ASSERT_TRUE(f->get_params());
  EXPECT_EQ(Dynamic(f->get_params()).toString(), "[{name: value, value: hi}]");
  auto mine = make<DynArray>(std::vector<Dynamic>{Dynamic(1)});
  Ref<Object> asObject(f.get());
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* expected;
  };
  const Step steps[] = {
      {"given", [&] { f->set_params(mine); }, "[1,{name: value, value: hi}]"},
      {"given again", [&] { f->set_params(mine); }, "[1,{name: value, value: hi}]"},
      {"and by name", [&] { Reflect::setField(Dynamic(asObject), "params", Dynamic(mine)); },
       "[1,{name: value, value: hi}]"},
      {"text set", [&] { f->set_text("yo"); }, "[1,{name: value, value: yo}]"},
      {"text set by name", [&] { Reflect::setField(Dynamic(asObject), "text", Dynamic("abc")); },
       "[1,{name: value, value: abc}]"},
      {"given once more", [&] { f->set_params(mine); }, "[1,{name: value, value: abc}]"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.run();
    EXPECT_EQ(Dynamic(f->get_params()).toString(), s.expected);
    EXPECT_EQ(Dynamic(mine).toString(), "[1]");  // the caller's list never changes
  }
  EXPECT_NE(f->get_params().get(), mine.get());
  EXPECT_THROW(Reflect::setField(Dynamic(asObject), "params", Dynamic(3)), Error);
}

// A callback may destroy its field in the middle of a commit; a destroyed
// field no longer listens.
TEST_F(FlxInputTextTest, DestroyedFieldsTakeNoMoreInput) {
  auto f = addField(0, 0, 50);
  f->set_hasFocus(true);
  f->callback = [&](const std::string&, const std::string&) {
    log.push_back("typed");
    FlxG::get_state()->remove(f.get());
    f->destroy();
  };
  commit("xyz");
  EXPECT_EQ(log, std::vector<std::string>{"typed"});
  typeKeys("q");
  key(SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(f->caret);
}

// In password mode the caret follows the mask as drawn: it stands where it
// would in a plain field showing the mask.
TEST_F(FlxInputTextTest, PasswordCaretFollowsTheMask) {
  auto secret = addField(10, 10, 150, std::string("Wil"), 16);
  auto mask = addField(10, 40, 150, std::string("***"), 16);
  secret->set_passwordMode(true);
  EXPECT_TRUE(secret->get_passwordMode());
  for (int i = 0; i <= 3; ++i) {
    secret->set_caretIndex(i);
    mask->set_caretIndex(i);
    EXPECT_NEAR(secret->caret->get_x(), mask->caret->get_x(), 1e-9) << i;
  }
  EXPECT_EQ(secret->get_text(), "Wil");
}

// A field of several lines wraps its text; the caret and clicks find the
// lines.
TEST_F(FlxInputTextTest, MultiLineFieldsPlaceTheCaretOnItsLine) {
  auto f = addField(20, 20, 70, std::string("aaaa bbbb cccc"), 16);
  f->set_lines(3);
  ASSERT_GT(f->textField->numLines(), 1);
  f->set_caretIndex(0);
  const double top = f->caret->get_y(), left = f->caret->get_x();
  const int second = f->textField->getLineOffset(1);
  f->set_caretIndex(second);
  EXPECT_GT(f->caret->get_y(), top + 10);
  EXPECT_NEAR(f->caret->get_x(), left, 1e-9);
  f->set_hasFocus(true);
  // A click on the second line's first character puts the caret before it.
  const auto box = f->textField->getCharBoundaries(second + 1);
  ASSERT_TRUE(box);
  click(20 + static_cast<int>(box->x + box->width / 2) - 1, 20 + static_cast<int>(box->y + box->height / 2) - 1);
  EXPECT_EQ(f->get_caretIndex(), second + 1);
}
