#include "source/play/ModchartText.h"

#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/Paths.h"
#include "source/play/PlayState.h"

ModchartText::ModchartText(double x, double y, const std::string& text, double width)
    : FlxText(x, y, width, std::nullopt, 16) {
  // Content's before its letters are laid out: they are charged to
  // content's share.
  set_madeByContent(true);
  if (!text.empty()) set_text(text);
  setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFFu, std::string("center"), FlxTextBorderStyle::OUTLINE,
            0xFF000000u);
  if (PlayState* song = PlayState::current(); song && song->camHUD)
    set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{song->camHUD}));
  scrollFactor->set(0, 0);
  set_borderSize(2);
}

ModchartText::~ModchartText() = default;

void ModchartText::draw() {
  // Compared as they are, before any arithmetic: a size written by name
  // may be any integer (INT32_MIN has no magnitude of its own type).
  const int32_t size = get_size();
  const double border = get_borderSize();
  if (size > kMaxSize || size < -kMaxSize || !(std::abs(border) <= kMaxBorder)) {
    if (!saidTooLarge_) {
      saidTooLarge_ = true;
      const std::string line = "A script text of size " + std::to_string(size) + " with a border of " +
                               std::to_string(border) + " is not drawn: a script text may have a size up to " +
                               std::to_string(kMaxSize) + " and a border up to " +
                               std::to_string(static_cast<int32_t>(kMaxBorder));
      BT_TRACE(line);
      if (PlayState* song = PlayState::current()) song->addTextToDebug(line);
    }
    return;
  }
  saidTooLarge_ = false;
  FlxText::draw();
}

BT_REFLECT(ModchartText, "ModchartText") {
  c.scriptable();
  c.ctor<double, double, std::string, double>(defaults(0.0, 0.0, std::string(), 0.0));
  c.field("wasAdded", &ModchartText::wasAdded);
}
