#pragma once
// Shared fixtures of the widget library's tests: screens that record the
// widget events the relay hands them, and a scratch asset library of font
// files for the font tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../../EngineObjectsEnv.h"
#include "engine/FlxState.h"
#include "engine/FlxSubState.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/interfaces/IFlxUIState.h"
#include "platform/AssetLibrary.h"
#include "platform/AssetManifest.h"
#include "platform/Assets.h"

namespace uitest {

// One relayed event as the receiving screen saw it.
struct Received {
  std::string screen, name;
  Dynamic sender, data;
  Ref<DynArray> params;
};

// What a UI screen does with events, requests and focus; `ui` is its root
// container.
class EventLog : public IFlxUIState {
 public:
  explicit EventLog(std::string n) : label(std::move(n)), ui(make<FlxUI>(this)) {}
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override {
    events.push_back({label, name, sender, data, params});
    if (onEvent) onEvent(events.back());
  }
  Dynamic getRequest(const std::string& name, const Dynamic&, const Dynamic&, const Ref<DynArray>&) override {
    return Dynamic(label + ":" + name);
  }
  void forceFocus(bool focus, IFlxUIWidget* widget) override { ui->set_focus(focus ? widget : nullptr); }

  std::string label;
  Ref<FlxUI> ui;
  std::vector<Received> events;
  std::function<void(const Received&)> onEvent;
};

class UIScreen : public FlxState, public EventLog {
 public:
  explicit UIScreen(std::string n = "screen") : EventLog(std::move(n)) {}
};

class UISubScreen : public FlxSubState, public EventLog {
 public:
  explicit UISubScreen(std::string n = "sub") : EventLog(std::move(n)) {}
};

// Asset libraries of font files copied from the bundled fonts: `files` maps
// asset ids (under the library's root) to bundled font file names.
using FontFiles = std::vector<std::pair<std::string, std::string>>;
class ScratchFonts {
 public:
  explicit ScratchFonts(const FontFiles& files) {
    root = std::string(BT_BINARY_DIR) + "/ui-fonts-" + std::to_string(getpid());
    std::filesystem::remove_all(root);
    std::string list;
    for (const auto& [id, font] : files) {
      std::filesystem::path target = std::filesystem::path(root) / id;
      std::filesystem::create_directories(target.parent_path());
      std::filesystem::copy_file(std::string(BT_BINARY_DIR) + "/fonts/" + font, target);
      list += std::string(list.empty() ? "" : ",") + R"({"id": ")" + id + R"(", "path": ")" + id +
              R"(", "type": "FONT"})";
    }
    auto manifest = platform::AssetManifest::parse(R"({"name": "default", "assets": [)" + list + "]}", root,
                                                   "fonts.json");
    EXPECT_TRUE(manifest);
    if (manifest) platform::Assets::registerLibrary("default", platform::AssetLibrary::fromManifest(*manifest));
  }
  ~ScratchFonts() {
    platform::Assets::reset();
    std::filesystem::remove_all(root);
  }
  std::string root;
};

}  // namespace uitest
