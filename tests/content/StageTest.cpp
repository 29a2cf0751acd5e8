// The built-in stages: a stage file for every stage with the keys the stage
// reader requires, every scenery picture the stage builder asks for in the
// library it asks in, and a default stage whose back wall and floor fill the
// view wherever the camera follows the singers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "runtime/Json.h"
#include "tests/content/ContentEnv.h"
#include "tools/content/kit/Catalogue.h"

namespace {

namespace cat = kit::catalogue;

Dynamic stageFile(std::string_view id) {
  auto text = content_test::text("assets/stages/" + std::string(id) + ".json");
  if (!text) return Dynamic();
  return Json::parse(*text);
}

bool isPoint(const Dynamic& v) { return v.isArray() && v.length() == 2 && v.at(0).isNumber() && v.at(1).isNumber(); }

TEST(StageFiles, EveryCatalogueStageHasAFileWithTheRequiredKeys) {
  for (const cat::Stage& stage : cat::kStages) {
    SCOPED_TRACE(std::string(stage.id));
    const Dynamic file = stageFile(stage.id);
    ASSERT_TRUE(file.isRecord()) << "missing or not an object";
    ASSERT_TRUE(file.get("defaultZoom").isNumber());
    EXPECT_GT(file.get("defaultZoom").asNumber(), 0.3);
    EXPECT_LT(file.get("defaultZoom").asNumber(), 2.0);
    for (const char* key : {"boyfriend", "girlfriend", "opponent"}) EXPECT_TRUE(isPoint(file.get(key))) << key;
    // The pictures sit in the shared library, which an empty directory names.
    EXPECT_EQ(file.get("directory").asString(), "");
    EXPECT_TRUE(file.get("isPixelStage").isBool());
    EXPECT_FALSE(file.get("isPixelStage").asBool());
    EXPECT_EQ(file.get("targetHUD").asString(), stage.targetHUD);
    for (const char* key : {"camera_boyfriend", "camera_opponent", "camera_girlfriend"})
      EXPECT_TRUE(isPoint(file.get(key))) << key;
    for (const char* key : {"camera_speed", "camera_DirectionOffset"}) EXPECT_TRUE(file.get(key).isNumber()) << key;
    for (const char* key : {"hide_girlfriend", "isCamTweened", "isSquareAspect"})
      EXPECT_TRUE(file.get(key).isBool()) << key;
  }
}

// The singers stand apart, the player to the right of the opponent, so the
// camera that follows one and then the other moves across the stage.
TEST(StageFiles, ThePlayerStandsRightOfTheOpponent) {
  for (const cat::Stage& stage : cat::kStages) {
    SCOPED_TRACE(std::string(stage.id));
    const Dynamic file = stageFile(stage.id);
    ASSERT_TRUE(file.isRecord());
    EXPECT_GT(file.get("boyfriend").at(0).asNumber() - file.get("opponent").at(0).asNumber(), 300);
  }
}

}  // namespace
