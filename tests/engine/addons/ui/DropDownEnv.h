#pragma once
// Drop-down lists used as the program uses them: a game in a hidden 320 ×
// 180 window whose current state is a recording UI screen, driven by SDL
// mouse and wheel events through the application's event pump, its frames
// read back as pixels. Geometry of a default drop-down at (x, y): a header
// of 120 × 20, item rows of 20 pixels below it (or above it), item k's row
// starting 20 × (k + 1) pixels below the header's top when it opens down.

#include <string>
#include <vector>

#include "WidgetPointerEnv.h"
#include "engine/FlxCamera.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIDropDownMenu.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/U.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "platform/BitmapData.h"

class DropDownEnv : public WidgetPointerEnv {
 protected:
  static constexpr uint32_t kBack = 0xFF000000;
  static constexpr int kRow = 20;

  void SetUp() override {
    WidgetPointerEnv::SetUp();
    if (HasFatalFailure()) return;
    FlxG::cameras->set_bgColor(kBack);
    FlxG::get_mouse()->set_visible(false);  // the arrow would cover what is read back
  }

  // A default drop-down of these labels (each label its own id, or the
  // index with `indexIds`) on the screen; picks are logged in `picked`.
  Ref<FlxUIDropDownMenu> addMenu(double x, double y, const std::vector<std::string>& labels, bool indexIds = false) {
    auto d = make<FlxUIDropDownMenu>(x, y, FlxUIDropDownMenu::makeStrIdLabelArray(labels, indexIds),
                                     [this](const std::string& id) { picked.push_back(id); });
    screen->add(d);
    return d;
  }
  // "item 0" ... "item n-1".
  static std::vector<std::string> items(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("item " + std::to_string(i));
    return out;
  }

  void moveTo(int x, int y) {
    pushMotion(x, y);
    step();
  }
  void turnWheel(int x, int y, int notches) {
    pushMotion(x, y);
    pushWheel(notches);
    step();
  }
  // The window's picture after one more frame (straight ARGB).
  Ref<platform::BitmapData> picture() {
    step();
    return bt_test::frame(*app);
  }
  // The "click_dropdown" events the screen received (the header's own
  // button reports its clicks as a button does).
  std::vector<uitest::Received> picks() const {
    std::vector<uitest::Received> out;
    for (const uitest::Received& r : screen->events)
      if (r.name == FlxUIDropDownMenu::CLICK_EVENT) out.push_back(r);
    return out;
  }
  // Who holds the screen's focus.
  IFlxUIWidget* focus() const { return screen->ui->get_focus(); }

  // Colours of the default skin, read from its images: the box's inside,
  // and the highlight laid over it (source over, straight alpha).
  static uint32_t boxInside() { return U::getBmp(FlxUIAssets::IMG_BOX)->getPixel32(8, 8); }
  static uint32_t highlightOverBox() {
    const uint32_t h = U::getBmp(FlxUIAssets::IMG_HILIGHT)->getPixel32(2, 2);
    const uint32_t b = boxInside();
    const double a = ((h >> 24) & 0xFF) / 255.0;
    uint32_t out = 0xFF000000;
    for (int s : {16, 8, 0}) {
      const double c = ((h >> s) & 0xFF) * a + ((b >> s) & 0xFF) * (1 - a);
      out |= static_cast<uint32_t>(c + 0.5) << s;
    }
    return out;
  }

  std::vector<std::string> picked;
};
