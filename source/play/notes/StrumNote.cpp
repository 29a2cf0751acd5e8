/*
 * Builds a receptor's animations from its texture and plays them with matching centring and tint.
 * The constructor and a change of texture both lead to `reloadNote`, which rebuilds the animations
 * for the lane and replays the one that was current. `playAnim` sets the tint from the animation
 * that is current after the call, not from the requested name. `update` counts `resetAnim` down
 * and returns to "static" through `playAnim`, while `postAddedToGroup` applies the lane and side
 * position separately.
 */
#include "source/play/notes/StrumNote.h"

#include <cmath>
#include <cstdlib>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteSkin.h"
#include "source/shaders/ColorSwap.h"

namespace {

// The lane's receptor animations: prefixes in the note atlas and cells of
// the pixel sheet (4 columns by 5 rows, numbered row by row).
struct StrumLaneFrames {
  const char* staticPrefix;
  const char* pressPrefix;
  const char* confirmPrefix;
  int32_t staticCell;
  int32_t pressCells[2];
  int32_t confirmCells[2];
  double pixelConfirmRate;
};
constexpr StrumLaneFrames kStrumLanes[4] = {
    {"arrowLEFT", "left press", "left confirm", 0, {4, 8}, {12, 16}, 24},
    {"arrowDOWN", "down press", "down confirm", 1, {5, 9}, {13, 17}, 24},
    {"arrowUP", "up press", "up confirm", 2, {6, 10}, {14, 18}, 12},
    {"arrowRIGHT", "right press", "right confirm", 3, {7, 11}, {15, 19}, 24},
};

// False when there is no current animation or it has no name, so callers need no null check of
// their own.
bool strumAnimIs(const FlxAnimationController& controller, std::string_view name) {
  const FlxAnimation* cur = controller.get_curAnim();
  return cur && cur->name && *cur->name == name;
}

}  // namespace

std::string StrumNote::defaultSkin() {
  std::optional<std::string> skin = note_skin::chartArrowSkin();
  return skin && skin->size() > 1 ? *skin : std::string("NOTE_assets");
}

StrumNote::StrumNote(double x, double y, int32_t leData, int32_t row) : FlxSprite(x, y) {
  colorSwap = make<ColorSwap>();
  shader = colorSwap->shader;
  player = row;
  noteData = leData;
  // `colorSwap` and `noteData` must be set by now, because the reload picks the lane's frames by
  // `noteData`. `texture_` starts empty and the default skin is never empty, so this first set
  // does load.
  set_texture(defaultSkin());
  scrollFactor->set(0, 0);
}

StrumNote::~StrumNote() = default;

std::string StrumNote::set_texture(std::string value) {
  // Setting the same name again loads nothing. After a change of `noteData` call `reloadNote`,
  // since the lane's animations are chosen only there.
  if (texture_ != value) {
    texture_ = value;
    reloadNote();
  }
  return value;
}

void StrumNote::reloadNote() {
  // The name is copied before the new frames go in, so the animation can be found again by name
  // afterwards.
  std::optional<std::string> lastAnim;
  if (FlxAnimation* cur = animation->get_curAnim()) lastAnim = cur->name;

  // Lane -2 uses the frames of lane 2. Lane 5 gets none of the three lane animations.
  const int32_t lane = std::abs(noteData);
  const StrumLaneFrames* frames = lane >= 0 && lane < 4 ? &kStrumLanes[lane] : nullptr;
  if (note_skin::isPixelStage()) {
    if (Ref<FlxGraphic> image = Paths::returnGraphic("pixelUI/" + texture_)) {
      // Loaded whole first, to measure it: a 68 by 85 sheet gives cells of 17 by 17, and the
      // second load cuts the sheet by that size.
      loadGraphic(image);
      set_width(get_width() / 4);
      set_height(get_height() / 5);
      loadGraphic(image, true, static_cast<int32_t>(std::floor(get_width())),
                  static_cast<int32_t>(std::floor(get_height())));
      set_antialiasing(false);
      setGraphicSize(static_cast<int32_t>(get_width() * note_skin::pixelZoom()));
      animation->add("green", std::vector<int32_t>{6});
      animation->add("red", std::vector<int32_t>{7});
      animation->add("blue", std::vector<int32_t>{5});
      animation->add("purple", std::vector<int32_t>{4});
      if (frames) {
        animation->add("static", std::vector<int32_t>{frames->staticCell});
        animation->add("pressed", std::vector<int32_t>{frames->pressCells[0], frames->pressCells[1]}, 12, false);
        animation->add("confirm", std::vector<int32_t>{frames->confirmCells[0], frames->confirmCells[1]},
                       frames->pixelConfirmRate, false);
      }
    } else {
      set_frames(nullptr);
    }
  } else {
    // A missing atlas leaves the receptor without frames or animations; the
    // engine draws its placeholder. Nothing falls back to another skin.
    set_frames(Paths::getSparrowAtlas(texture_));
    animation->addByPrefix("green", "arrowUP");
    animation->addByPrefix("blue", "arrowDOWN");
    animation->addByPrefix("purple", "arrowLEFT");
    animation->addByPrefix("red", "arrowRIGHT");
    set_antialiasing(ClientPrefs::globalAntialiasing);
    setGraphicSize(static_cast<int32_t>(get_width() * 0.7));
    if (frames) {
      animation->addByPrefix("static", frames->staticPrefix);
      animation->addByPrefix("pressed", frames->pressPrefix, 24, false);
      animation->addByPrefix("confirm", frames->confirmPrefix, 24, false);
    }
  }
  // The hit box has to follow the scaling above, and the replay comes last because `playAnim`
  // centres the frame by the final size.
  updateHitbox();
  if (lastAnim) playAnim(*lastAnim, true);
}

// Adds to the x given at construction, so a second call would shift the receptor again. On a 1280
// wide screen lane 0 of player 1 moves right by 50 + 640 = 690.
void StrumNote::postAddedToGroup() {
  playAnim("static");
  set_x(get_x() + Note::swagWidth * noteData);
  set_x(get_x() + 50);
  set_x(get_x() + player * (FlxG::width * 0.5));
  ID = noteData;
}

void StrumNote::playAnim(const std::string& anim, bool force) {
  animation->play(anim, force);
  // Frames of different animations can differ in size, so offsets and origin are worked out anew
  // at each play.
  centerOffsets();
  centerOrigin();
  const FlxAnimation* cur = animation->get_curAnim();
  if (!cur || strumAnimIs(*animation, "static")) {
    colorSwap->setShift(0, 0, 0);
  } else {
    // Lanes from 4 up share the colours of 0 to 3, so lane 6 reads lane 2. A negative lane is
    // passed on unchanged.
    note_skin::LaneShift shift = note_skin::laneShift(noteData >= 0 ? noteData % 4 : noteData);
    colorSwap->setShift(shift.hue, shift.saturation, shift.brightness);
    if (strumAnimIs(*animation, "confirm") && !note_skin::isPixelStage()) centerOrigin();
  }
}

void StrumNote::update(double elapsed) {
  // Zero or less means that no countdown is running. With 0.1 left and a frame of 0.125 the
  // receptor goes to rest in this frame, and the reset to 0 drops the overshoot.
  if (resetAnim > 0) {
    resetAnim -= elapsed;
    if (resetAnim <= 0) {
      playAnim("static");
      resetAnim = 0;
    }
  }
  if (strumAnimIs(*animation, "confirm") && !note_skin::isPixelStage()) centerOrigin();
  FlxSprite::update(elapsed);
}

BT_REFLECT(StrumNote, "StrumNote") {
  c.scriptable();
  c.ctor<double, double, int32_t, int32_t>();
  c.field("colorSwap", &StrumNote::colorSwap);
  c.field("resetAnim", &StrumNote::resetAnim);
  c.field("noteData", &StrumNote::noteData);
  c.field("direction", &StrumNote::direction);
  c.field("downScroll", &StrumNote::downScroll);
  c.field("sustainReduce", &StrumNote::sustainReduce);
  c.field("player", &StrumNote::player);
  c.property("texture", &StrumNote::get_texture, &StrumNote::set_texture, &StrumNote::texture_);
  c.method("reloadNote", &StrumNote::reloadNote);
  c.method("set_texture", &StrumNote::set_texture);
  c.method("playAnim", &StrumNote::playAnim, defaults(false));
  c.method("postAddedToGroup", &StrumNote::postAddedToGroup);
  c.method("update", &StrumNote::update);
}
