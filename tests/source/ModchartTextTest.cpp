// A script's text on the real song screen: drawn on the HUD camera only and
// fixed to the screen, sized by its text with no field width and wrapped
// within one, and built and flagged by name as scripts do.

#include <gtest/gtest.h>

#include <string>

#include "SongEventsEnv.h"
#include "engine/FlxCamera.h"
#include "engine/math/FlxPoint.h"
#include "platform/TextField.h"
#include "runtime/Reflect.h"
#include "source/play/ModchartText.h"

namespace {

// Opens a song, builds ModchartText objects directly or by name, and reads back what each one
// ended up with. The song has to be open first, because the camera check compares the text with
// the cameras of that open screen. Widths and heights are mostly judged by comparing texts with
// one another, so the font's exact measures need not be known here.
class ModchartTextTest : public SongEventsEnv {};

TEST_F(ModchartTextTest, OnTheSongScreenItIsDrawnOnTheHudCameraAloneAndFixedThere) {
  open("first-light");
  auto text = make<ModchartText>(100, 50, "combo", 0);
  ASSERT_TRUE(text->get_cameras());
  ASSERT_EQ(text->get_cameras()->size(), 1u);
  EXPECT_EQ((*text->get_cameras())[0], screen->camHUD);
  EXPECT_NE(screen->camHUD, screen->camGame);
  EXPECT_DOUBLE_EQ(text->scrollFactor->get_x(), 0);
  EXPECT_DOUBLE_EQ(text->scrollFactor->get_y(), 0);
  // A plain FlxText given the same font file serves as the yardstick, so the test need not know
  // the name the font reports.
  auto plain = make<FlxText>(0, 0, 0, std::string("combo"), 16);
  plain->set_font(Paths::font("vcr.ttf"));
  EXPECT_EQ(text->get_font(), plain->get_font()) << "the font of the file vcr.ttf";
  EXPECT_EQ(screen->indexOf(text.get()), -1) << "made, not yet in the scene";
}

TEST_F(ModchartTextTest, WithoutAWidthItIsAsWideAsItsTextAndWithOneItWrapsThere) {
  open("first-light");
  auto shortText = make<ModchartText>(0, 0, "hi", 0);
  auto longText = make<ModchartText>(0, 0, "hi hi hi hi hi", 0);
  EXPECT_GT(shortText->get_width(), 0);
  EXPECT_LT(shortText->get_width(), longText->get_width()) << "the width follows the text";
  EXPECT_EQ(shortText->textField->numLines(), 1);

  const std::string sentence = "a script may write a sentence far longer than four hundred pixels of sixteen-pixel type";
  auto wrapped = make<ModchartText>(0, 0, sentence, 400);
  EXPECT_DOUBLE_EQ(wrapped->get_fieldWidth(), 400);
  EXPECT_GE(wrapped->textField->numLines(), 2);
  for (int line = 0; line < wrapped->textField->numLines(); ++line) {
    const platform::TextLineMetrics m = wrapped->textField->getLineMetrics(line);
    EXPECT_LE(m.width, 400) << line;
    EXPECT_NEAR(m.x + m.width / 2, 200, 2) << "line " << line << " centred in the field";
  }
  // A field has one pair of gutters however many lines it holds. With lines of height t, one line
  // gives t + 4 and two give 2t + 4, which equals 2 * (t + 4) - 4.
  EXPECT_GE(wrapped->get_height(), 2 * shortText->get_height() - 4) << "two lines or more, less one gutter";
}

TEST_F(ModchartTextTest, ScriptsBuildItByNameWithOrWithoutArgumentsAndFlagIt) {
  open("first-light");
  Ref<Object> empty = Reflect::createInstance("ModchartText");
  ASSERT_TRUE(empty);
  auto* blank = dynamic_cast<ModchartText*>(empty.get());
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->get_text(), "");

  Ref<Object> built = Reflect::createInstance(
      "ModchartText", std::vector<Dynamic>{Dynamic(30.0), Dynamic(40.0), Dynamic(std::string("lives")), Dynamic(0.0)});
  auto* text = dynamic_cast<ModchartText*>(built.get());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->get_text(), "lives");
  EXPECT_DOUBLE_EQ(text->get_y(), 40);

  // The handle refers to the same object as text, so a write by name must show up in the C++
  // member.
  const Dynamic handle(built);
  EXPECT_EQ(Reflect::field(handle, "wasAdded"), Dynamic(false));
  Reflect::setField(handle, "wasAdded", Dynamic(true));
  EXPECT_TRUE(text->wasAdded);
  // A value of the wrong type is refused with an Error, not turned into true.
  EXPECT_THROW(Reflect::setField(handle, "wasAdded", Dynamic(std::string("yes"))), Error);
}

}  // namespace
