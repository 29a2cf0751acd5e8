#include "engine/addons/transition/TransitionFade.h"

#include <array>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxGradient.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

const std::string GraphicDiagonalGradient::defaultResourceName =
    "__ASSET__:bitmap_engine_addons_transition__TransitionFade_GraphicDiagonalGradient";
std::string GraphicDiagonalGradient::resourceName = defaultResourceName;

namespace {

// The length, in seconds, of a fade whose record gives no usable length.
constexpr double kShortestFade = 1e-9;

// A graphic of the effect's own, outside the graphic cache.
Ref<FlxGraphic> ownGraphic(const Ref<platform::BitmapData>& bitmap) {
  return bitmap ? FlxGraphic::fromBitmapData(bitmap, true, nullptr, false) : nullptr;
}

// A bitmap of `length` pixels along one axis (1 across), solid colour in
// one half and a ramp to transparent in the other, the ramp at the far end
// when `rampLast`.
Ref<platform::BitmapData> wipeBand(bool vertical, double length, uint32_t color, bool rampLast) {
  const auto full = static_cast<int32_t>(2 * length), half = static_cast<int32_t>(length);
  if (full < 1 || half < 1) return nullptr;
  Ref<platform::BitmapData> band =
      platform::BitmapData::create(vertical ? 1 : full, vertical ? full : 1, true, color);
  const std::array<uint32_t, 2> colors = {color, 0x00000000};
  // 90 runs the colours top to bottom, 270 bottom to top, 0 left to right,
  // 180 right to left.
  const int32_t rotation = vertical ? (rampLast ? 90 : 270) : (rampLast ? 0 : 180);
  Ref<platform::BitmapData> ramp =
      FlxGradient::createGradientBitmapData(vertical ? 1 : half, vertical ? half : 1, colors, 1, rotation);
  if (!band || !ramp) return nullptr;
  const platform::Point at = rampLast ? (vertical ? platform::Point(0, length) : platform::Point(length, 0))
                                      : platform::Point(0, 0);
  band->copyPixels(*ramp, ramp->rect(), at);
  ramp->dispose();
  return band;
}

}  // namespace

TransitionFade::TransitionFade(Ref<TransitionData> data) : TransitionEffect(std::move(data)) {
  if (!_data) _data = make<TransitionData>();
  const double dx = _data->direction ? _data->direction->get_x() : 0, dy = _data->direction ? _data->direction->get_y() : 0;
  Ref<FlxRect> region = _data->region ? _data->region : make<FlxRect>(0, 0, FlxG::width, FlxG::height);
  back = makeSprite(dx, dy, region.get());
  back->scrollFactor->set(0, 0);
  add(back);
}

TransitionFade::~TransitionFade() {
  // Let go of without `destroy` (a sub-state request replaced before it
  // opened): the tween stops moving the sprite, and the sprite lets go of
  // its graphic, which is outside the graphic cache and held in a cycle with
  // its frames until it is released.
  if (_tween) _tween->cancel();
  if (back) back->destroy();
}

Ref<FlxSprite> TransitionFade::makeSprite(double dx, double dy, FlxRect* region) {
  const double rx = region ? region->x : 0, ry = region ? region->y : 0;
  const double w = region ? region->width : 0, h = region ? region->height : 0;
  const uint32_t color = _data ? _data->color : 0xFFFFFFFF;
  auto sprite = make<FlxSprite>(rx, ry);
  if (dx == 0 && dy == 0) {
    const auto iw = static_cast<int32_t>(w), ih = static_cast<int32_t>(h);
    if (iw >= 1 && ih >= 1) sprite->makeGraphic(iw, ih, color);
  } else if (dx == 0 || dy == 0) {
    const bool vertical = dx == 0;
    if (Ref<FlxGraphic> g = ownGraphic(wipeBand(vertical, vertical ? h : w, color, vertical ? dy > 0 : dx > 0))) {
      sprite->loadGraphic(g);
      sprite->scale->set(vertical ? w : 1, vertical ? 1 : h);
      sprite->updateHitbox();
    }
  } else if (Ref<FlxGraphic> g = ownGraphic(getGradient())) {
    sprite->loadGraphic(g);
    sprite->set_flipX(dx < 0);
    sprite->set_flipY(dy < 0);
  }
  // Nothing to cover with: no placeholder picture either.
  if (!sprite->get_frame()) sprite->set_visible(false);
  return sprite;
}

Ref<platform::BitmapData> TransitionFade::getGradient() {
  const int32_t gw = FlxG::width, gh = FlxG::height;
  if (gw < 1 || gh < 1) return nullptr;
  auto gradient = make<GraphicDiagonalGradient>();
  Ref<platform::BitmapData> scaled = platform::BitmapData::create(2 * gw, 2 * gh, true, 0xFFFFFFFF);
  Ref<platform::BitmapData> large =
      platform::BitmapData::create(3 * gw, 3 * gh, true, _data ? _data->color : 0xFFFFFFFF);
  if (!scaled || !large || gradient->width() < 1 || gradient->height() < 1) return large;
  platform::Matrix m;
  m.scale(2.0 * gw / gradient->width(), 2.0 * gh / gradient->height());
  scaled->draw(*gradient, &m, nullptr, platform::BlendMode::NORMAL, nullptr, true);
  large->copyChannel(*scaled, scaled->rect(), platform::Point(gw, gh), platform::BitmapDataChannel::RED,
                     platform::BitmapDataChannel::ALPHA);
  gradient->dispose();
  scaled->dispose();
  return large;
}

void TransitionFade::setTweenValues(bool uncover, double dx, double dy) {
  const double w = back ? back->get_width() : 0, h = back ? back->get_height() : 0;
  const double gw = FlxG::width, gh = FlxG::height;
  // One axis: the start and end of covering; uncovering runs them backwards.
  // `far` is the share of the size that a negative direction travels.
  auto axis = [&](double d, double size, double gameSize, double far, double& from, double& to) {
    double coverFrom = 0, coverTo = 0;
    if (d > 0) {
      coverFrom = -size;
      coverTo = 0;
    } else {
      coverFrom = gameSize;
      coverTo = -size * far;
    }
    from = uncover ? coverTo : coverFrom;
    to = uncover ? coverFrom : coverTo;
  };
  if (dx == 0 && dy == 0) {
    tweenStr = "alpha";
    tweenValStart = uncover ? 1 : 0;
    tweenValEnd = uncover ? 0 : 1;
  } else if (dy == 0) {
    tweenStr = "x";
    axis(dx, w, gw, 0.5, tweenValStart, tweenValEnd);
  } else if (dx == 0) {
    tweenStr = "y";
    axis(dy, h, gh, 0.5, tweenValStart, tweenValEnd);
  } else {
    tweenStr = "x";
    tweenStr2 = "y";
    axis(dx, w, gw, 0.6666666666666666, tweenValStart, tweenValEnd);
    axis(dy, h, gh, 0.6666666666666666, tweenValStart2, tweenValEnd2);
  }
}

void TransitionFade::start(int32_t status) {
  TransitionEffect::start(status);
  // A destroyed fade has nothing left to move.
  if (!back) return;
  const double dx = _data->direction ? _data->direction->get_x() : 0, dy = _data->direction ? _data->direction->get_y() : 0;
  setTweenValues(status != TransitionStatus::IN, dx, dy);
  auto setStart = [&](const std::string& name, double value) {
    if (name == "alpha")
      back->set_alpha(value);
    else if (name == "x")
      back->set_x(value);
    else if (name == "y")
      back->set_y(value);
  };
  setStart(tweenStr, tweenValStart);
  setStart(tweenStr2, tweenValStart2);
  Dynamic values = Dynamic::record();
  values.set(tweenStr, tweenValEnd);
  if (!tweenStr2.empty()) values.set(tweenStr2, tweenValEnd2);
  if (!_data->tweenOptions) _data->tweenOptions = TweenOptions{};
  Weak<TransitionFade> self(this);
  _data->tweenOptions->onComplete = [self](FlxTween* t) {
    if (Ref<TransitionFade> fade = self.get()) fade->finishTween(t);
  };
  if (_tween) _tween->cancel();
  // A tween of endless length never ends, and one of no length would jump
  // to its end unseen: such a fade is the shortest one, ending at its
  // tween's first update.
  const double duration = std::isfinite(_data->duration) && _data->duration > 0 ? _data->duration : kShortestFade;
  _tween = FlxTween::tween(toDynamic(back), values, duration, *_data->tweenOptions);
}

void TransitionFade::finishTween(FlxTween*) {
  // The tween is kept: one that runs on (looping, ping-pong) or stays
  // (persist) is stopped when the fade goes.
  delayThenFinish();
}

void TransitionFade::destroy() {
  // The tween would go on moving a destroyed sprite.
  if (Ref<FlxTween> tween = std::move(_tween)) tween->cancel();
  TransitionEffect::destroy();
  back = nullptr;
}

BT_REFLECT(GraphicDiagonalGradient, "engine.addons.transition._TransitionFade.GraphicDiagonalGradient") {
  c.scriptable();
  c.ctor<int32_t, int32_t, bool, int32_t>();
  c.staticField("resourceName", &GraphicDiagonalGradient::resourceName);
}

BT_REFLECT(TransitionFade, "engine.addons.transition.TransitionFade") {
  c.scriptable();
  c.factory([](Args a) {
    Ref<TransitionData> data;
    if (!a.empty()) fromDynamic(a[0], data);
    if (!data) throw Error("TransitionFade: expected TransitionData");
    return make<TransitionFade>(data);
  });
  c.field("back", &TransitionFade::back);
  c.field("tweenStr", &TransitionFade::tweenStr);
  c.field("tweenStr2", &TransitionFade::tweenStr2);
  c.field("tweenValStart", &TransitionFade::tweenValStart);
  c.field("tweenValStart2", &TransitionFade::tweenValStart2);
  c.field("tweenValEnd", &TransitionFade::tweenValEnd);
  c.field("tweenValEnd2", &TransitionFade::tweenValEnd2);
  c.method("getGradient", &TransitionFade::getGradient);
  c.method("setTweenValues", &TransitionFade::setTweenValues);
  c.method("finishTween", [](TransitionFade& f, Args) -> Dynamic {
    f.finishTween(nullptr);
    return Dynamic();
  });
}
