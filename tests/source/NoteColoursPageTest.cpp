// The note colours page, driven by keys as a player drives it: the four
// notes and their twelve values, the walk over columns and value types,
// changing a value by presses and by holding within its limits, the two
// resets, the carry-over to the next opening, and the colour of a note read
// back from the screen as each change is made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "platform/BitmapData.h"
#include "source/core/ClientPrefs.h"
#include "source/objects/Alphabet.h"
#include "source/options/NotesSubState.h"
#include "source/shaders/ColorSwap.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/source/OptionsPageEnv.h"

namespace note_colours_page_test {

// Drives the note colours page with key presses and checks that the stored arrowHSV values, the
// number texts and the notes themselves stay in step. The page opens in choosing mode, where the
// arrow keys move the selection; accept switches to changing mode, where left and right alter the
// selected value. arrowHSV holds four columns of three values, while the texts lie in one flat
// list. The selection is static and outlives a page, so a test can set it before opening one or
// find it again afterwards.
class NoteColoursPageTest : public OptionsPageEnv {
 protected:
  void SetUp() override {
    OptionsPageEnv::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked again
    // before going on.
    if (IsSkipped()) return;
    NotesSubState::initClass();
    // Each pass of the loop makes a new inner array; one array shared by the columns would let a
    // change to one note appear in all four.
    ClientPrefs::arrowHSV = Dynamic::array();
    for (int i = 0; i < 4; ++i) ClientPrefs::arrowHSV.push(Dynamic::array({0, 0, 0}));
  }
  Ref<NotesSubState> open() {
    Ref<NotesSubState> page = openPage(make<NotesSubState>());
    frames(5);  // past the updates that ignore accept
    return page;
  }
  static int32_t stored(int column, int type) { return ClientPrefs::arrowHSV.at(column).at(type).intValue(); }
  // Three texts per column: column 2, type 1 is member 2 * 3 + 1 = 7.
  static std::string shown(const NotesSubState& page, int column, int type) {
    return page.grpNumbers->member(column * 3 + type)->text;
  }
  void pressTimes(SDL_Scancode key, int n) {
    for (int i = 0; i < n; ++i) press(key);
  }
  // Holds `key` for `n` frames, then lets it go.
  void hold(SDL_Scancode key, int n) {
    down(key);
    frames(n);
    // The extra frame lets the page see the release before the test goes on.
    up(key);
    frame();
  }
};

TEST_F(NoteColoursPageTest, OpeningShowsTwelveZerosWithTheFirstColumnSelected) {
  Ref<NotesSubState> page = open();
  ASSERT_EQ(page->grpNumbers->length, 12);
  ASSERT_EQ(page->grpNotes->length, 4);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(page->grpNumbers->member(i)->text, "0");
  EXPECT_DOUBLE_EQ(page->grpNumbers->member(0)->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(page->grpNumbers->member(1)->get_alpha(), 0.6);
  EXPECT_DOUBLE_EQ(page->grpNotes->member(0)->scale->get_x(), 1);
  EXPECT_DOUBLE_EQ(page->grpNotes->member(0)->get_alpha(), 1);
  for (int i = 1; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(page->grpNotes->member(i)->scale->get_x(), 0.75);
    EXPECT_DOUBLE_EQ(page->grpNotes->member(i)->get_alpha(), 0.6);
  }
  // Rows 165 px apart from y 35; the header above the selected note, the
  // band behind it.
  EXPECT_DOUBLE_EQ(page->grpNotes->member(3)->get_y(), 530);
  // Both follow the selected row at y 35: the header is 70 px above it and the band 20 px above
  // it.
  EXPECT_DOUBLE_EQ(page->hsbText->get_y(), -35);
  EXPECT_DOUBLE_EQ(page->blackBG->get_y(), 15);
  EXPECT_DOUBLE_EQ(page->grpNumbers->member(5)->get_x(), 930);
}

TEST_F(NoteColoursPageTest, ColumnsAndValueTypesWrapBothWays) {
  Ref<NotesSubState> page = open();
  press(SDL_SCANCODE_UP);
  EXPECT_EQ(NotesSubState::curSelected, 3);
  // The last row is at 35 + 3 * 165 = 530, and the band starts 20 px higher.
  EXPECT_DOUBLE_EQ(page->blackBG->get_y(), 510);
  press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(NotesSubState::curSelected, 0);
  press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(NotesSubState::typeSelected, 2);
  EXPECT_DOUBLE_EQ(page->grpNumbers->member(2)->get_alpha(), 1);
  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(NotesSubState::typeSelected, 0);
}

TEST_F(NoteColoursPageTest, PressesStopAtEachTypesLimit) {
  struct Case {
    int type;
    SDL_Scancode key;
    int presses;
    int32_t expected;
  } cases[] = {{0, SDL_SCANCODE_LEFT, 181, -180}, {1, SDL_SCANCODE_LEFT, 101, -100}, {2, SDL_SCANCODE_RIGHT, 101, 100}};
  // Each case presses once more than the limit allows, so without the stop type 0 would end at
  // -181. The stored values carry over between cases, but each case uses a type that is still 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    NotesSubState::typeSelected = c.type;
    Ref<NotesSubState> page = open();
    press(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(page->changingNote);
    pressTimes(c.key, c.presses);
    EXPECT_EQ(stored(0, c.type), c.expected);
    EXPECT_EQ(shown(*page, 0, c.type), std::to_string(c.expected));
    press(SDL_SCANCODE_ESCAPE);  // back to choosing
    press(SDL_SCANCODE_ESCAPE);  // and out
    ASSERT_FALSE(isOpen(page.get()));
  }
}

TEST_F(NoteColoursPageTest, HoldingWaitsHalfASecondThenRunsAtTheHoldSpeed) {
  Ref<NotesSubState> page = open();
  press(SDL_SCANCODE_RETURN);
  down(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_EQ(stored(0, 0), 1);
  frames(28);  // 0.49 s held: nothing more
  EXPECT_EQ(stored(0, 0), 1);
  frames(62);  // the half second is full after 2 more: then a second at 90 a second
  // The margin of 2 allows for rounding and for the exact frame on which the wait ends.
  EXPECT_NEAR(stored(0, 0), 1 + 90, 2);
  up(SDL_SCANCODE_RIGHT);
  frame();
  // If the time held were kept after the release, the next hold would run at once instead of
  // waiting.
  EXPECT_DOUBLE_EQ(page->holdTime, 0);
  // The next hold waits again.
  const int32_t before = stored(0, 0);
  down(SDL_SCANCODE_LEFT);
  frames(20);
  // Twenty frames fall short of the half second, so only the press itself counts.
  EXPECT_EQ(stored(0, 0), before - 1);
  up(SDL_SCANCODE_LEFT);
  frame();
}

TEST_F(NoteColoursPageTest, ValueTextsShiftLeftByTheirLetters) {
  Ref<NotesSubState> page = open();
  press(SDL_SCANCODE_RETURN);
  pressTimes(SDL_SCANCODE_RIGHT, 5);
  EXPECT_DOUBLE_EQ(page->grpNumbers->member(0)->offset->get_x(), 0);
  pressTimes(SDL_SCANCODE_RIGHT, 40);
  EXPECT_EQ(shown(*page, 0, 0), "45");
  // Half a letter (40 px) for the second letter.
  EXPECT_DOUBLE_EQ(page->grpNumbers->member(0)->offset->get_x(), 20);
  pressTimes(SDL_SCANCODE_LEFT, 50);
  EXPECT_EQ(shown(*page, 0, 0), "-5");
  const double letters = static_cast<double>(page->grpNumbers->member(0)->lettersArray.size());
  // The minus sign adds 10 to the usual shift. The letter count is read from the text, so nothing
  // is assumed about how the sign is counted; with two letters the result would be 20 + 10 = 30.
  EXPECT_DOUBLE_EQ(page->grpNumbers->member(0)->offset->get_x(), (40 * letters - 40) / 2 + 10);
}

TEST_F(NoteColoursPageTest, ResetZeroesTheValueWhileChangingAndTheColumnWhileChoosing) {
  // Values that differ and are not zero show exactly how far each reset reaches; the second column
  // must come through both untouched.
  ClientPrefs::arrowHSV = Dynamic::array({Dynamic::array({10, 20, 30}), Dynamic::array({1, 2, 3}),
                                          Dynamic::array({0, 0, 0}), Dynamic::array({0, 0, 0})});
  Ref<NotesSubState> page = open();
  EXPECT_EQ(shown(*page, 0, 1), "20");
  press(SDL_SCANCODE_RETURN);
  press(SDL_SCANCODE_R);
  EXPECT_EQ(ClientPrefs::arrowHSV.at(0).toString(), "[0,20,30]");
  press(SDL_SCANCODE_RETURN);  // accept returns to choosing
  EXPECT_FALSE(page->changingNote);
  EXPECT_TRUE(isOpen(page.get()));
  press(SDL_SCANCODE_R);
  EXPECT_EQ(ClientPrefs::arrowHSV.at(0).toString(), "[0,0,0]");
  EXPECT_EQ(ClientPrefs::arrowHSV.at(1).toString(), "[1,2,3]");
  EXPECT_EQ(shown(*page, 0, 2), "0");
  EXPECT_DOUBLE_EQ(page->shaderArray[0]->get_brightness(), 0);
  // The shader takes the stored value as a fraction: 3 becomes 0.03.
  EXPECT_DOUBLE_EQ(page->shaderArray[1]->get_brightness(), 0.03);
}

TEST_F(NoteColoursPageTest, AcceptIsIgnoredAtFirstAndTheSelectionCarriesOver) {
  // Opened without the waiting frames of open(), so the accept press falls within the updates that
  // ignore it.
  Ref<NotesSubState> page = openPage(make<NotesSubState>());
  press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(page->changingNote);
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RIGHT);
  press(SDL_SCANCODE_ESCAPE);
  ASSERT_FALSE(isOpen(page.get()));
  page = open();
  EXPECT_EQ(NotesSubState::curSelected, 2);
  EXPECT_EQ(NotesSubState::typeSelected, 1);
  // Two presses down and one to the right lead to column 2, type 1, which is text 7.
  EXPECT_DOUBLE_EQ(page->grpNumbers->member(7)->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(page->grpNotes->member(2)->scale->get_x(), 1);
}

// The screen's colour at the middle of a note.
uint32_t noteCentre(const platform::BitmapData& picture, const FlxSprite& note) {
  return picture.getPixel32(static_cast<int>(note.get_x() + note.get_width() / 2),
                            static_cast<int>(note.get_y() + note.get_height() / 2));
}
// Shifts of 16, 8 and 0 pick red, green and blue: 0xFF3080C0 with shift 8 gives 0x80, or 128.
int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

TEST_F(NoteColoursPageTest, EachChangeShowsOnTheNoteAtOnce) {
  Ref<NotesSubState> page = open();
  Ref<platform::BitmapData> before = shot();
  // The first picture decides whether the test can run at all; the later ones are used without
  // asking again.
  if (!before) GTEST_SKIP() << "no GL to read back";
  const FlxSprite& first = *page->grpNotes->member(0);
  const uint32_t plain = noteCentre(*before, first);
  const int r = channel(plain, 16), g = channel(plain, 8), b = channel(plain, 0);
  // A hue turn leaves grey as it is, so a pale middle would pass or fail for the wrong reason.
  ASSERT_GT(std::max({r, g, b}) - std::min({r, g, b}), 60) << "the note's middle should be a clear colour";

  // Half a turn of hue: the complementary colour, each channel mirrored
  // between the brightest and the darkest.
  press(SDL_SCANCODE_RETURN);
  // Long enough to reach the limit: about 30 frames of waiting, then about 120 at 90 a second,
  // which with the first press comes to roughly 181 and is stopped at 180.
  hold(SDL_SCANCODE_RIGHT, 150);
  ASSERT_EQ(stored(0, 0), 180);
  Ref<platform::BitmapData> turned = shot();
  const uint32_t complement = noteCentre(*turned, first);
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  // For a colour of 200, 50, 80 the sum of brightest and darkest is 250, so the turned colour is
  // 50, 200, 170.
  EXPECT_NEAR(channel(complement, 16), hi + lo - r, 4);
  EXPECT_NEAR(channel(complement, 8), hi + lo - g, 4);
  EXPECT_NEAR(channel(complement, 0), hi + lo - b, 4);

  // Brightness -100: black.
  press(SDL_SCANCODE_RETURN);
  // While choosing, left from type 0 wraps round to type 2.
  press(SDL_SCANCODE_LEFT);  // brightness
  press(SDL_SCANCODE_RETURN);
  hold(SDL_SCANCODE_LEFT, 150);
  ASSERT_EQ(stored(0, 2), -100);
  const uint32_t dark = noteCentre(*shot(), first);
  EXPECT_LE(channel(dark, 16) + channel(dark, 8) + channel(dark, 0), 6);
}

TEST_F(NoteColoursPageTest, ThePageAsAPlayerSeesIt) {
  // The first note stays plain and each of the others changes a different value type, so one
  // picture covers all three.
  ClientPrefs::arrowHSV = Dynamic::array({Dynamic::array({0, 0, 0}), Dynamic::array({90, 0, 0}),
                                          Dynamic::array({0, -50, 0}), Dynamic::array({0, 0, 40})});
  Ref<NotesSubState> page = open();
  // Moves the selection off the first note, so the picture shows the header and band on another
  // row.
  press(SDL_SCANCODE_DOWN);
  Ref<platform::BitmapData> picture = shot();
  if (!picture) GTEST_SKIP() << "no GL to read back";
  EXPECT_TRUE(bt_test::matchesReference(*picture, "options_note_colours_page", 8, 400));
}

}  // namespace note_colours_page_test
