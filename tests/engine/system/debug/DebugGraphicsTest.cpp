/*
 * Checks a table of small embedded pictures: each entry is made through reflection from its class
 * name with three argument lists, then compared with the table for size, resource name and drawn
 * pixels. Further tests make pictures directly, to show that instances own their pixels and that a
 * missing resource gives a 0 x 0 bitmap without a trace line. The last one turns a picture class
 * into a graphic under the class's full name. Because resourceName is a writable static, the test
 * that changes it restores it before its first check.
 */
#include "engine/system/debug/DebugGraphics.h"

#include <gtest/gtest.h>

#include <string>

#include "../../graphics/GraphicsTestEnv.h"
#include "engine/graphics/FlxGraphic.h"
#include "runtime/Dynamic.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using platform::BitmapData;

// One expected picture: the name reflection finds it by, and the size in pixels that each argument
// list must give.
struct Icon {
  const char* className;
  int width, height;
};

// Every debugger picture by its full class name, at the size it is stored in.
constexpr Icon kIcons[] = {
    {"engine.system.debug.GraphicArrowLeft", 11, 11},
    {"engine.system.debug.GraphicArrowRight", 11, 11},
    {"engine.system.debug.GraphicBitmapLog", 11, 11},
    {"engine.system.debug.GraphicCloseButton", 8, 8},
    {"engine.system.debug.GraphicConsole", 11, 11},
    {"engine.system.debug.GraphicInteractive", 11, 11},
    {"engine.system.debug.GraphicLog", 11, 11},
    {"engine.system.debug.GraphicStats", 11, 11},
    {"engine.system.debug.GraphicWatch", 11, 11},
    {"engine.system.debug._FlxDebugger.GraphicDrawDebug", 11, 11},
    {"engine.system.debug._FlxDebugger.GraphicEngineLogo", 12, 12},
    {"engine.system.debug._Window.GraphicWindowHandle", 10, 10},
    {"engine.system.debug.interaction.tools.GraphicCursorCross", 11, 11},
    {"engine.system.debug.interaction.tools._Eraser.GraphicEraserTool", 11, 11},
    {"engine.system.debug.interaction.tools._Mover.GraphicMoverTool", 11, 11},
    {"engine.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault", 11, 11},
    {"engine.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate", 10, 10},
    {"engine.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX", 10, 10},
    {"engine.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleXY", 10, 10},
    {"engine.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY", 10, 10},
    {"engine.system.debug.interaction.tools._Transform.GraphicTransformTool", 11, 11},
    {"engine.system.debug.stats._Stats.GraphicMaximizeButton", 10, 10},
    {"engine.system.debug.stats._Stats.GraphicMinimizeButton", 10, 10},
};

// The resource name is "__ASSET__:bitmap_" and the full name with '.' as '_'.
std::string resourceOf(const std::string& className) {
  // The loop also runs over the prefix, which has no dots. A package that starts with an
  // underscore gets two in a row: "debug._Window" becomes "debug__Window".
  std::string r = "__ASSET__:bitmap_" + className;
  for (char& c : r)
    if (c == '.') c = '_';
  return r;
}

// Counts the pixels with any opacity at all, so half-transparent ones are included. Each
// comparison adds 0 or 1.
int opaquePixels(const BitmapData& b) {
  int n = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) n += (b.getPixel32(x, y) >> 24) != 0;
  return n;
}

TEST(DebugGraphicsTest, EveryPictureComesAtItsStoredSizeWhateverSizeIsAsked) {
  for (const Icon& icon : kIcons) {
    SCOPED_TRACE(icon.className);
    // A class that is not registered ends the whole test here, and the icons after it are not
    // checked.
    ASSERT_NE(Reflect::resolveClass(icon.className), nullptr);
    EXPECT_EQ(Reflect::resolvePath(std::string(icon.className) + ".resourceName").asString(),
              resourceOf(icon.className));
    // No arguments, a zero size, and a wrong size followed by two nulls for the optional
    // parameters must all give the stored picture.
    for (const std::vector<Dynamic>& args : {std::vector<Dynamic>{}, std::vector<Dynamic>{Dynamic(0), Dynamic(0)},
                                             std::vector<Dynamic>{Dynamic(100), Dynamic(50), Dynamic(), Dynamic()}}) {
      // This reference keeps the object alive while the raw pointer from the cast below is in use.
      Ref<Object> made = Reflect::createInstance(icon.className, args);
      auto* bitmap = dynamic_cast<BitmapData*>(made.get());
      ASSERT_NE(bitmap, nullptr);
      EXPECT_EQ(bitmap->width(), icon.width);
      EXPECT_EQ(bitmap->height(), icon.height);
      EXPECT_TRUE(bitmap->transparent());
      // A picture, not an empty or filled square.
      const int drawn = opaquePixels(*bitmap);
      EXPECT_GT(drawn, 0);
      // For an 11 x 11 picture the count must lie between 1 and 120.
      EXPECT_LT(drawn, icon.width * icon.height);
    }
  }
}

TEST(DebugGraphicsTest, InstancesShareNoPixels) {
  GraphicCloseButton a, b;
  ASSERT_EQ(a.width(), 8);
  // Read before the write to the other instance, as the value to compare with. The temporary made
  // at the end shows that the write did not reach the source of later instances either.
  const uint32_t before = b.getPixel32(0, 0);
  a.setPixel32(0, 0, 0xFF123456u);
  EXPECT_EQ(b.getPixel32(0, 0), before);
  EXPECT_EQ(GraphicCloseButton().getPixel32(0, 0), before);
}

TEST(DebugGraphicsTest, AMissingPictureLeavesAnEmptyBitmapSilently) {
  const std::string kept = GraphicWatch::resourceName;
  GraphicWatch::resourceName = "__ASSET__:bitmap_nowhere";
  TraceCapture traces;
  GraphicWatch missing(11, 11);
  // Put back before the checks, since the last one makes a picture that needs the real name again.
  GraphicWatch::resourceName = kept;
  EXPECT_EQ(missing.width(), 0);
  EXPECT_EQ(missing.height(), 0);
  EXPECT_TRUE(traces.lines().empty());
  EXPECT_EQ(GraphicWatch().width(), 11);
}

class DebugGraphicsCacheTest : public GraphicsTest {};

TEST_F(DebugGraphicsCacheTest, TheCrossHairBecomesAGraphicFromItsClass) {
  // Takes the class, not an instance; the key of the graphic is then the full class name.
  auto cross = FlxGraphic::fromClass(&GraphicCursorCross::staticClass());
  ASSERT_TRUE(cross);
  EXPECT_EQ(cross->key, "engine.system.debug.interaction.tools.GraphicCursorCross");
  EXPECT_EQ(cross->width, 11);
  EXPECT_EQ(cross->height, 11);
  // A cross: its centre row and column are drawn away from the middle.
  EXPECT_NE(cross->get_bitmap()->getPixel32(0, 5) >> 24, 0u);
  // With 11 pixels a side the middle index is 5, so (0, 5) is the left end of the centre row and
  // (5, 0) the top of the centre column. The corner (0, 0) must stay transparent.
  EXPECT_NE(cross->get_bitmap()->getPixel32(5, 0) >> 24, 0u);
  EXPECT_EQ(cross->get_bitmap()->getPixel32(0, 0) >> 24, 0u);
}

}  // namespace
