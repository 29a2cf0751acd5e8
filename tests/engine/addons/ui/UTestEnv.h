#pragma once
// A fixture for the widget library's helpers: a content folder of its own
// (written by the test, removed afterwards) registered as the default asset
// library, and the engine's graphic cache. Cached graphics are persistent by
// default, as the game sets them up.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../EngineObjectsEnv.h"
#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "platform/AssetLibrary.h"
#include "platform/AssetManifest.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "runtime/Json.h"
#include "tests/fixtures/TraceCapture.h"

class UTestEnv : public ::testing::Test {
 protected:
  struct Asset {
    std::string id;    // also its path under the content root
    std::string type;  // IMAGE, TEXT, FONT ...
  };

  void SetUp() override {
    initEngineObjects();
    savedPersist = FlxGraphic::defaultPersist;
    FlxGraphic::defaultPersist = true;
    root = std::string(BT_BINARY_DIR) + "/u-test-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  void TearDown() override {
    platform::Assets::reset();
    FlxG::shutdown();
    FlxGraphic::defaultPersist = savedPersist;
    std::filesystem::remove_all(root);
  }

  // Writes a PNG under the content root and lists it as an image asset.
  void addImage(const std::string& id, const platform::BitmapData& bmp) {
    std::filesystem::create_directories(std::filesystem::path(root + "/" + id).parent_path());
    ASSERT_TRUE(platform::PngCodec::encodeFile(bmp, root + "/" + id));
    assets.push_back({id, "IMAGE"});
  }
  // Writes a file under the content root and lists it with its type.
  void addFile(const std::string& id, const std::string& content, const std::string& type) {
    std::filesystem::create_directories(std::filesystem::path(root + "/" + id).parent_path());
    std::ofstream(root + "/" + id, std::ios::binary) << content;
    assets.push_back({id, type});
  }
  // Registers every listed asset as the default library.
  void registerAssets() {
    Dynamic list = Dynamic::array();
    for (const Asset& a : assets) list.push(Dynamic::record({{"id", a.id}, {"path", a.id}, {"type", a.type}}));
    const std::string json = Json::stringify(Dynamic::record({{"name", "default"}, {"assets", list}}));
    auto manifest = platform::AssetManifest::parse(json, root, "u-test.json");
    ASSERT_TRUE(manifest);
    platform::Assets::registerLibrary("default", platform::AssetLibrary::fromManifest(*manifest));
  }

  std::string root;
  std::vector<Asset> assets;
  bool savedPersist = false;
};
