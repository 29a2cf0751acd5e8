/*
 * Checks that an image named by asset id, or held by a class's instances, turns into
 * comma-separated text, and that other inputs give empty text and one trace. The fixture writes a
 * small PNG into a directory of its own, registers it through a manifest as the default library,
 * and clears the traces last. TearDown resets the assets and removes the directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/util/FlxStringUtil.h"
#include "platform/AssetLibrary.h"
#include "platform/AssetManifest.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

// Image classes as content declares them: a new instance carries its pixels
// in `bitmapData` (a black pixel, then a white one).
class CsvTestImage : public Object {
  BT_CLASS(CsvTestImage, Object)

 public:
  // Both pixels start white and the body blackens the left one, so a new instance reads as "1, 0".
  CsvTestImage() : bitmapData(platform::BitmapData::create(2, 1, true, 0xFFFFFFFF)) {
    bitmapData->setPixel32(0, 0, 0xFF000000);
  }
  Ref<platform::BitmapData> bitmapData;
};
// Registration lets the tests find the class by name; the field entry exposes its pixels by name
// too.
BT_REFLECT(CsvTestImage, "engine.test.CsvTestImage") {
  c.ctor<>();
  c.field("bitmapData", &CsvTestImage::bitmapData);
}

// A class without pixels.
class CsvTestPlain : public Object {
  BT_CLASS(CsvTestPlain, Object)
};
BT_REFLECT(CsvTestPlain, "engine.test.CsvTestPlain") { c.ctor<>(); }

namespace {
using List = std::vector<Dynamic>;
using platform::AssetLibrary;
using platform::AssetManifest;
using platform::Assets;

class ImageToCSV : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory,
    // which is deleted here and in TearDown.
    root_ = std::string(BT_BINARY_DIR) + "/csv-image-test-" + std::to_string(getpid());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ + "/assets/images");
    // A 2 x 2 image: black, red on top; white, black below.
    auto bmp = platform::BitmapData::create(2, 2, true, 0xFF000000);
    bmp->setPixel32(1, 0, 0xFFFF0000);
    bmp->setPixel32(0, 1, 0xFFFFFFFF);
    ASSERT_TRUE(platform::PngCodec::encodeFile(*bmp, root_ + "/assets/images/tiles.png"));
    auto manifest = AssetManifest::parse(
        R"({"name": "default", "assets": [{"id": "assets/images/tiles.png", "path": "assets/images/tiles.png", "type": "IMAGE"}]})",
        root_, "csv-test.json");
    ASSERT_TRUE(manifest);
    Assets::registerLibrary("default", AssetLibrary::fromManifest(*manifest));
    traces.clear();
  }
  void TearDown() override {
    Assets::reset();
    std::filesystem::remove_all(root_);
  }
  TraceCapture traces;
  std::string root_;
};
}  // namespace

TEST_F(ImageToCSV, AssetImageByName) {
  // Black gives 1, red and white give 0, and rows are split by newlines. Inverting swaps the
  // digits; a scale of 2 writes each pixel twice across and each row twice down.
  EXPECT_EQ(FlxStringUtil::imageToCSV(Dynamic("assets/images/tiles.png")), "1, 0\n0, 1");
  EXPECT_EQ(FlxStringUtil::imageToCSV(Dynamic("assets/images/tiles.png"), true), "0, 1\n1, 0");
  EXPECT_EQ(FlxStringUtil::imageToCSV(Dynamic("assets/images/tiles.png"), false, 2),
            "1, 1, 0, 0\n1, 1, 0, 0\n0, 0, 1, 1\n0, 0, 1, 1");
  // Loaded without the cache.
  EXPECT_FALSE(Assets::cache().hasBitmapData("assets/images/tiles.png"));

  // By name, with a colour map that is reduced to 24 bits in the caller's list.
  Dynamic map = Dynamic::array({Dynamic(0xFFFF0000u), Dynamic(0xFFFFFFFFu)});
  // With a map, a pixel becomes its index there: red is 0, white is 1, and black, which is not
  // listed, is -1.
  Dynamic csv = Reflect::callMethod(Dynamic(Reflect::resolveClass("engine.util.FlxStringUtil")), "imageToCSV",
                                    List{"assets/images/tiles.png", false, 1, map});
  EXPECT_EQ(csv.asString(), "-1, 0\n1, -1");
  EXPECT_EQ(map.at(0).asNumber(), 0xFF0000);
  EXPECT_EQ(map.at(1).asNumber(), 0xFFFFFF);
  EXPECT_TRUE(traces.empty());
}

TEST_F(ImageToCSV, ImageClassGivesItsBitmapData) {
  Dynamic cls(Reflect::resolveClass("engine.test.CsvTestImage"));
  EXPECT_EQ(FlxStringUtil::imageToCSV(cls), "1, 0");
  EXPECT_EQ(FlxStringUtil::imageToCSV(cls, true), "0, 1");
  EXPECT_TRUE(traces.empty());
}

TEST_F(ImageToCSV, NoImageGivesEmptyTextAndADiagnostic) {
  struct Case {
    const char* what;
    Dynamic image;
  };
  const Case cases[] = {
      {"missing asset", Dynamic("assets/images/none.png")},
      {"class without bitmapData", Dynamic(Reflect::resolveClass("engine.test.CsvTestPlain"))},
      {"class that cannot be created", Dynamic(Reflect::resolveClass("engine.util.FlxStringUtil"))},
      {"null", Dynamic()},
      {"number", Dynamic(3)},
  };
  for (const Case& c : cases) {
    // Without this, the count of 1 below would include the traces of earlier cases.
    traces.clear();
    EXPECT_EQ(FlxStringUtil::imageToCSV(c.image), "") << c.what;
    EXPECT_EQ(traces.size(), 1u) << c.what;
  }
}
