/*
 * Runs the intro as a chain of callbacks. `create` saves and overrides the global settings, puts
 * logo and name on the stage and starts one timer per piece; each timer draws the next piece, and
 * the fifth starts the fades. The end of the logo's fade triggers the hand-over to the next state.
 * Cleaning up is split into two helpers that can run twice without harm, because both the
 * hand-over and `destroy` call them.
 */
#include "engine/system/FlxSplash.h"

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/system/FlxAssets.h"
#include "engine/system/FlxVersion.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxTimer.h"
#include "platform/Graphics.h"
#include "platform/Sound.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"
#include "runtime/Reflect.h"

FlxSplash::StateFactory FlxSplash::nextState;
bool FlxSplash::muted = false;
const char* const FlxSplash::TEXT = FlxVersion::ENGINE_NAME;

namespace {
// The pieces: their times and the logo's piece each one draws.
constexpr double kTimes[] = {0.041, 0.184, 0.334, 0.495, 0.636};
// Index i here, in `kTimes`, in `_functions` and in the logo's piece table means the same piece,
// so a change of order has to be made in all of them.
constexpr uint32_t kColors[] = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
constexpr double kFadeSeconds = 3.0;
}  // namespace

FlxSplash::FlxSplash(int32_t maxSize) : FlxState(maxSize) {}

FlxSplash::~FlxSplash() = default;

void FlxSplash::create() {
  _cachedBgColor = FlxG::cameras ? FlxG::cameras->get_bgColor() : 0xFF000000;
  if (FlxG::cameras) FlxG::cameras->set_bgColor(0xFF000000);
  // Each setting is read before it is overwritten; the other way round the splash would save its
  // own values and leave them behind in the game.
  _cachedTimestep = FlxG::fixedTimestep;
  FlxG::fixedTimestep = false;
  _cachedAutoPause = FlxG::autoPause;
  FlxG::autoPause = false;
  settingsCached_ = true;

  _times.assign(std::begin(kTimes), std::end(kTimes));
  _colors.assign(std::begin(kColors), std::end(kColors));
  // The splash stores these functions in `_functions`, so a strong reference to itself in them
  // would be a cycle that keeps it alive.
  Weak<FlxSplash> self(this);
  auto piece = [self](void (FlxSplash::*draw)()) {
    return [self, draw] {
      if (Ref<FlxSplash> s = self.lock()) (s.get()->*draw)();
    };
  };
  _functions = {piece(&FlxSplash::drawGreen), piece(&FlxSplash::drawYellow), piece(&FlxSplash::drawRed),
                piece(&FlxSplash::drawBlue), piece(&FlxSplash::drawLightBlue)};
  // The timers carry no piece number: `timerCallback` counts the calls itself, so the order of
  // firing picks the piece. Five calls are needed to reach the fades.
  for (double time : _times)
    make<FlxTimer>()->start(
        time,
        [self](FlxTimer* timer) {
          if (Ref<FlxSplash> s = self.lock()) s->timerCallback(timer);
        },
        1);

  platform::Stage* stage = FlxG::get_stage();
  const int32_t width = stage ? stage->stageWidth() : FlxG::width;
  const int32_t height = stage ? stage->stageHeight() : FlxG::height;

  _sprite = make<platform::Sprite>();
  // The sprite's own drawing surface, so whatever the pieces draw moves, scales and fades with the
  // sprite.
  _gfx = Ref<platform::Graphics>(&_sprite->graphics());
  _text = make<platform::TextField>();
  _text->setSelectable(false);
  _text->setEmbedFonts(true);
  platform::TextFormat format(FlxAssets::FONT_DEFAULT, 16, 0xFFFFFF);
  format.align = platform::TextFormatAlign::CENTER;
  _text->setDefaultTextFormat(format);
  _text->setText(TEXT);
  if (stage) {
    stage->addChild(_sprite);
    stage->addChild(_text);
  }
  // Has to follow the making of sprite and text, since `onResize` returns at once while either is
  // null.
  onResize(width, height);

  if (!muted && FlxG::sound)
    if (Ref<FlxSound> sound = FlxG::sound->load(FlxAssets::getSound("engine/sounds/engine"))) sound->play();

}

// Centres the logo a little above the middle and puts the name below it. At 1280 × 720 with both
// scales 2, the sprite goes to (640, 320) and the text to y 480; the text is 640 wide, which its
// scale of 2 stretches over the full 1280.
void FlxSplash::onResize(int32_t width, int32_t height) {
  if (!_sprite || !_text) return;
  const double scaleX = FlxG::game ? FlxG::game->scaleX() : 1.0;
  const double scaleY = FlxG::game ? FlxG::game->scaleY() : 1.0;
  _sprite->setX(width * 0.5);
  _sprite->setY(height * 0.5 - 20 * scaleY);
  _text->setWidth(width / scaleX);
  _text->setX(0);
  _text->setY(_sprite->y() + 80 * scaleY);
  _text->setScaleX(scaleX);
  _sprite->setScaleX(scaleX);
  _text->setScaleY(scaleY);
  _sprite->setScaleY(scaleY);
}

// The offset of −50 puts the middle of the 100 × 100 logo box on the sprite's origin, so the
// sprite's position is the logo's centre: the green vertex (50, 13) lands on (0, −37).
void FlxSplash::drawGreen() {
  if (_gfx) FlxAssets::drawLogoPiece(*_gfx, 0, -50, -50);
}
void FlxSplash::drawYellow() {
  if (_gfx) FlxAssets::drawLogoPiece(*_gfx, 1, -50, -50);
}
void FlxSplash::drawRed() {
  if (_gfx) FlxAssets::drawLogoPiece(*_gfx, 2, -50, -50);
}
void FlxSplash::drawBlue() {
  if (_gfx) FlxAssets::drawLogoPiece(*_gfx, 3, -50, -50);
}
void FlxSplash::drawLightBlue() {
  if (_gfx) FlxAssets::drawLogoPiece(*_gfx, 4, -50, -50);
}

void FlxSplash::timerCallback(FlxTimer*) {
  // Beyond the five pieces (a call by name, a destroyed splash) there is
  // nothing left to draw.
  const size_t part = size_t(_curPart);
  // After the fifth piece `_curPart` is 5 and fails this test, so a further call cannot start the
  // fades again. `destroy` empties the lists, which stops a late call here as well.
  if (_curPart < 0 || part >= _functions.size() || part >= _colors.size() || !_text || !_sprite) return;
  if (_functions[part]) _functions[part]();
  _text->setTextColor(_colors[part]);
  _text->setText(TEXT);
  ++_curPart;
  // The call that enters with `_curPart` 4 draws light blue, raises it to 5 and is the one that
  // goes on to the fades.
  if (_curPart != 5) return;
  Weak<FlxSplash> self(this);
  TweenOptions spriteFade;
  spriteFade.ease = &FlxEase::quadOut;
  // Only the sprite's fade reports its end. The text fades with the same length and ease, and a
  // callback on both would request the state switch twice.
  spriteFade.onComplete = [self](FlxTween* tween) {
    if (Ref<FlxSplash> s = self.lock()) s->onComplete(tween);
  };
  FlxTween::tween(Dynamic(_sprite.get()), Dynamic::record({{"alpha", 0.0}}), kFadeSeconds, spriteFade);
  TweenOptions textFade;
  textFade.ease = &FlxEase::quadOut;
  FlxTween::tween(Dynamic(_text.get()), Dynamic::record({{"alpha", 0.0}}), kFadeSeconds, textFade);
}

void FlxSplash::restoreSettings() {
  // The flag lets the saved values go back once per `create`. On a normal run `onComplete`
  // restores them and `destroy` comes here later; a second restore would undo what the next state
  // has set by then.
  if (!settingsCached_) return;
  settingsCached_ = false;
  if (FlxG::cameras) FlxG::cameras->set_bgColor(_cachedBgColor);
  FlxG::fixedTimestep = _cachedTimestep;
  FlxG::autoPause = _cachedAutoPause;
}

void FlxSplash::removeDisplayObjects() {
  // An object that is null or already off its parent is skipped, so the call from `destroy` after
  // a hand-over does nothing.
  for (platform::DisplayObject* o : {static_cast<platform::DisplayObject*>(_sprite.get()),
                                     static_cast<platform::DisplayObject*>(_text.get())})
    if (o && o->parent()) o->parent()->removeChild(o);
}

void FlxSplash::onComplete(FlxTween*) {
  restoreSettings();
  removeDisplayObjects();
  // Without a factory a null state is passed to the switch.
  Ref<FlxState> next = nextState ? nextState() : nullptr;
  FlxG::switchState(next);
  if (FlxG::game) FlxG::game->_gameJustStarted = true;
}

void FlxSplash::destroy() {
  // Destroyed before the hand-over: nothing may stay on the stage or off.
  restoreSettings();
  // Must come before the references are dropped, because it finds the objects to take off the
  // stage through them.
  removeDisplayObjects();
  _sprite = nullptr;
  _gfx = nullptr;
  _text = nullptr;
  _times.clear();
  _colors.clear();
  _functions.clear();
  FlxState::destroy();
}

BT_REFLECT(FlxSplash, "engine.system.FlxSplash") {
  c.scriptable();
  c.ctor<int32_t>();
  c.staticProperty(
      "nextState", +[]() -> Dynamic { return FlxSplash::nextState ? Dynamic::function([](Args) -> Dynamic {
                                                return toDynamic(FlxSplash::nextState());
                                              })
                                                                   : Dynamic(); },
      +[](const Dynamic& v) {
        if (v.isNull()) {
          FlxSplash::nextState = nullptr;
        } else if (const Class* c = v.classValue()) {
          // A class: an instance made with no arguments, none when it is not a state.
          FlxSplash::nextState = [c]() -> Ref<FlxState> {
            // `made` holds the new object until the returned reference has its own; an object that
            // is not a state is released when `made` goes.
            Ref<Object> made = c->canCreate() ? c->create() : nullptr;
            return Ref<FlxState>(dynamic_cast<FlxState*>(made.get()));
          };
        } else {
          throw Error("nextState: expected a class, got " + Reflect::valueTypeName(v));
        }
      });
  c.staticField("muted", &FlxSplash::muted);
  c.field("_sprite", &FlxSplash::_sprite);
  c.field("_gfx", &FlxSplash::_gfx);
  c.field("_text", &FlxSplash::_text);
  c.field("_times", &FlxSplash::_times);
  c.field("_colors", &FlxSplash::_colors);
  c.field("_functions", &FlxSplash::_functions);
  c.field("_curPart", &FlxSplash::_curPart);
  c.field("_cachedBgColor", &FlxSplash::_cachedBgColor);
  c.field("_cachedTimestep", &FlxSplash::_cachedTimestep);
  c.field("_cachedAutoPause", &FlxSplash::_cachedAutoPause);
  c.method("drawGreen", &FlxSplash::drawGreen);
  c.method("drawYellow", &FlxSplash::drawYellow);
  c.method("drawRed", &FlxSplash::drawRed);
  c.method("drawBlue", &FlxSplash::drawBlue);
  c.method("drawLightBlue", &FlxSplash::drawLightBlue);
  // `timerCallback` does not use its timer, so a call by name passes null and still draws the next
  // piece.
  c.method("timerCallback", [](FlxSplash& s, Args) -> Dynamic {
    s.timerCallback(nullptr);
    return Dynamic();
  });
  c.method("onComplete", [](FlxSplash& s, Args) -> Dynamic {
    s.onComplete(nullptr);
    return Dynamic();
  });
}
