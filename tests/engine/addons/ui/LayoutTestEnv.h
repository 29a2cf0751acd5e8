#pragma once
// A running 640 × 360 game with a root widget container whose owner records
// the container's own events, and helpers that load a layout document
// written in the test.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ButtonTestEnv.h"
#include "UITestEnv.h"
#include "engine/addons/ui/FlxUI.h"
#include "platform/AssetLibrary.h"
#include "platform/AssetManifest.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "runtime/Json.h"
#include "runtime/Xml.h"

class LayoutTestEnv : public ButtonTestEnv {
 protected:
  void SetUp() override {
    startGame(640, 360, 640, 360);
    step();
    FlxUI9SliceSprite::resetCaches();
    owner = std::make_unique<uitest::EventLog>("owner");
    ui = owner->ui;
  }
  void TearDown() override {
    if (!docsRoot.empty()) {
      platform::Assets::reset();
      std::filesystem::remove_all(docsRoot);
    }
    if (ui) ui->destroy();
    ui = nullptr;
    owner = nullptr;
    ButtonTestEnv::TearDown();
  }

  // Loads the document into the container; the document is kept alive by
  // the container (`_data`).
  void load(const std::string& text) { ui->load(Xml::parse(text).firstElement()); }

  // Layout documents the loader can fetch by id ("assets/xml/" + id +
  // ".xml", or any other asset path) and images, written to a folder of the
  // test's own and registered as the default asset library (the library's
  // embedded images stay reachable).
  void addDocuments(const std::vector<std::pair<std::string, std::string>>& docs,
                    const std::vector<std::pair<std::string, Ref<platform::BitmapData>>>& images = {}) {
    docsRoot = std::string(BT_BINARY_DIR) + "/layout-docs-" + std::to_string(getpid());
    std::filesystem::remove_all(docsRoot);
    Dynamic list = Dynamic::array();
    for (const auto& [path, text] : docs) {
      std::filesystem::create_directories(std::filesystem::path(docsRoot + "/" + path).parent_path());
      std::ofstream(docsRoot + "/" + path, std::ios::binary) << text;
      list.push(Dynamic::record({{"id", path}, {"path", path}, {"type", "TEXT"}}));
    }
    for (const auto& [path, bmp] : images) {
      std::filesystem::create_directories(std::filesystem::path(docsRoot + "/" + path).parent_path());
      ASSERT_TRUE(platform::PngCodec::encodeFile(*bmp, docsRoot + "/" + path));
      list.push(Dynamic::record({{"id", path}, {"path", path}, {"type", "IMAGE"}}));
    }
    auto manifest = platform::AssetManifest::parse(
        Json::stringify(Dynamic::record({{"name", "default"}, {"assets", list}})), docsRoot, "layout-docs.json");
    ASSERT_TRUE(manifest);
    platform::Assets::registerLibrary("default", platform::AssetLibrary::fromManifest(*manifest));
  }

  // Loads the document into a new container (the old one destroyed) and
  // checks that it loaded whole: one "finish_load", the widgets named in
  // `present` registered and those in `absent` not.
  void loadFresh(const std::string& text, const std::vector<std::string>& present = {},
                 const std::vector<std::string>& absent = {}) {
    owner->events.clear();
    ui->destroy();
    ui = make<FlxUI>(owner.get());
    owner->ui = ui;
    ASSERT_NO_THROW(load(text));
    EXPECT_EQ(finishLoads(), 1);
    for (const std::string& id : present) EXPECT_TRUE(widget(id)) << id;
    for (const std::string& id : absent) EXPECT_FALSE(widget(id)) << id;
  }

  IFlxUIWidget* widget(const std::string& name) { return ui->getAsset(name); }
  int finishLoads() const {
    int n = 0;
    // The root container's own; nested layouts report theirs through it.
    for (const auto& e : owner->events) n += e.name == "finish_load" && e.sender.object() == ui.get();
    return n;
  }

  std::string docsRoot;
  std::unique_ptr<uitest::EventLog> owner;
  Ref<FlxUI> ui;
};
