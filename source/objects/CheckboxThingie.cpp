/*
 * Runs the box as a small state machine on top of its four animations. `set_daValue` starts a
 * transition, the controller's finish callback reports its end to `animationFinished`, and that
 * settles the box in the matching still pose. `update` keeps the box beside its tracked label.
 */
#include "source/objects/CheckboxThingie.h"

#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"

namespace {

constexpr int32_t kBoxFrameRate = 24;
// Where the box stands against the label it follows.
constexpr double kLeftOfLabel = 130;
constexpr double kBelowLabel = 30;

}  // namespace

CheckboxThingie::CheckboxThingie(double x, double y, bool checked) : FlxSprite(x, y) {
  if (Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas("checkboxanim")) set_frames(atlas);
  animation->addByPrefix("unchecked", "checkbox0", kBoxFrameRate, false);
  animation->addByPrefix("unchecking", "checkbox anim reverse", kBoxFrameRate, false);
  animation->addByPrefix("checking", "checkbox anim0", kBoxFrameRate, false);
  animation->addByPrefix("checked", "checkbox finish", kBoxFrameRate, false);
  set_antialiasing(ClientPrefs::globalAntialiasing);
  setGraphicSize(toInt32(get_width() * 0.9));
  updateHitbox();
  // Passing the end of a transition puts a new box straight into its settled pose, with no opening
  // animation. It follows the hitbox update, which would otherwise overwrite the pose's draw
  // offset.
  animationFinished(checked ? "checking" : "unchecking");
  // The callback is stored in the box's own animation controller, so a strong reference would make
  // the box keep itself alive.
  Weak<CheckboxThingie> self(this);
  animation->finishCallback = [self](const std::optional<std::string>& name) {
    if (Ref<CheckboxThingie> box = self.lock()) box->animationFinished(name.value_or(""));
  };
  // The settled pose already matches, so this only records the value.
  set_daValue(checked);
}

CheckboxThingie::~CheckboxThingie() = default;

void CheckboxThingie::start(const char* name, double x, double y) {
  animation->play(std::string(name), true);
  offset->set(x, y);
}

bool CheckboxThingie::set_daValue(bool check) {
  const std::string playing = animation ? animation->get_name().value_or("") : "";
  if (check) {
    // A change of mind halfway is honoured: checking during "unchecking" starts "checking" from
    // its first frame, while checking twice leaves the running transition alone.
    if (playing != "checked" && playing != "checking") start("checking", 34, 25);
  } else {
    if (playing != "unchecked" && playing != "unchecking") start("unchecking", 25, 28);
  }
  _daValue = check;
  return check;
}

void CheckboxThingie::animationFinished(const std::string& name) {
  // Other names, including the settled poses, are ignored, which ends the chain.
  if (name == "checking")
    start("checked", 3, 12);
  else if (name == "unchecking")
    start("unchecked", 0, 2);
}

void CheckboxThingie::update(double elapsed) {
  FlxSprite* t = sprTracker.get();
  if (t && t->scrollFactor) {
    // With a label at 200, 100 and zero offsets, the box stands at 70, 130.
    setPosition(t->get_x() - kLeftOfLabel + offsetX, t->get_y() + kBelowLabel + offsetY);
    if (copyAlpha) set_alpha(t->get_alpha());
  }
  FlxSprite::update(elapsed);
}

void CheckboxThingie::destroy() {
  sprTracker = nullptr;
  FlxSprite::destroy();
}

BT_REFLECT(CheckboxThingie, "CheckboxThingie") {
  c.scriptable();
  c.ctor<double, double, bool>(defaults(0.0, 0.0, false));
  c.field("sprTracker", &CheckboxThingie::sprTracker).optional();
  c.property("daValue", &CheckboxThingie::get_daValue, &CheckboxThingie::set_daValue);
  c.field("copyAlpha", &CheckboxThingie::copyAlpha);
  c.field("offsetX", &CheckboxThingie::offsetX);
  c.field("offsetY", &CheckboxThingie::offsetY);
  c.method("animationFinished", &CheckboxThingie::animationFinished);
  c.method("set_daValue", &CheckboxThingie::set_daValue);
}
