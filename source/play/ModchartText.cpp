#include "source/play/ModchartText.h"

#include "engine/FlxCamera.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"
#include "source/play/PlayState.h"

ModchartText::ModchartText(double x, double y, const std::string& text, double width)
    : FlxText(x, y, width, text, 16) {
  setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFFu, std::string("center"), FlxTextBorderStyle::OUTLINE,
            0xFF000000u);
  if (PlayState* song = PlayState::current(); song && song->camHUD)
    set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{song->camHUD}));
  scrollFactor->set(0, 0);
  set_borderSize(2);
}

ModchartText::~ModchartText() = default;

BT_REFLECT(ModchartText, "ModchartText") {
  c.scriptable();
  c.ctor<double, double, std::string, double>(defaults(0.0, 0.0, std::string(), 0.0));
  c.field("wasAdded", &ModchartText::wasAdded);
}
