/*
 * Builds one note or hold piece as a sprite, picks its skin and colour, and judges it against the
 * song clock every frame. The constructor takes its picture through set_texture, which leads to
 * reloadNote and one of the two animation loaders; a later type or texture change comes back
 * through reloadNote. A new hold piece also restyles the piece before it, so the pieces of a hold
 * have to be made in order, each given the last one. That same link lets an opponent's piece
 * follow the hit of its predecessor in update.
 */
#include "source/play/notes/Note.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/play/notes/NoteSkin.h"
#include "source/play/notes/NoteTypes.h"
#include "source/shaders/ColorSwap.h"

// Also the distance between lanes: the constructor puts lane 3 at 3 × 112 = 336 to the right of
// lane 0. Scripts can write it, which moves only notes made afterwards.
double Note::swagWidth = 112;
// These four are columns of the pixel sheets: loadPixelNoteAnims uses them as frame numbers,
// adding 4 for the row below.
int32_t Note::PURP_NOTE = 0;
int32_t Note::BLUE_NOTE = 1;
int32_t Note::GREEN_NOTE = 2;
int32_t Note::RED_NOTE = 3;

namespace {

// The side of one cell of the chart editor's grid (a script may have
// written anything there).
int32_t editorGridSize() { return std::clamp<int32_t>(NoteTypes::GRID_SIZE, 1, 1024); }

}  // namespace

void Note::initClass() {
  swagWidth = 112;
  PURP_NOTE = 0;
  BLUE_NOTE = 1;
  GREEN_NOTE = 2;
  RED_NOTE = 3;
}

bool Note::showsHoldEnd() const {
  const FlxAnimation* cur = animation ? animation->get_curAnim() : nullptr;
  if (!cur || !cur->name) return false;
  const std::string& name = *cur->name;
  // The length is tested first because size() is unsigned: for a two-letter name, size() - 3 would
  // wrap round to a huge position.
  return name.size() >= 3 && name.compare(name.size() - 3, 3, "end") == 0;
}

double Note::downscrollHoldY(double y, double speed, double beatMs, double bpm, double endPieceShift) const {
  if (showsHoldEnd()) {
    y += 10.5 * (beatMs / 400) * 1.5 * speed + 46 * (speed - 1);
    y -= 46 * (1 - beatMs / 600) * speed;
    y += endPieceShift;
  }
  y += swagWidth * 0.5 - 60.5 * (speed - 1);
  y += 27.5 * (bpm / 100 - 1) * (speed - 1);
  return y;
}

std::string_view Note::colorName(int32_t lane) {
  static constexpr std::string_view kNames[] = {"purple", "blue", "green", "red"};
  return lane >= 0 && lane < 4 ? kNames[lane] : std::string_view();
}

Note::Note(double time, int32_t lane, const Ref<Note>& prev, bool sustainNote, bool editor) : FlxSprite(0, 0) {
  // No handle to itself: a handle made inside the constructor would free it.
  if (prev) set_prevNote(prev);
  else prevIsSelf_ = true;
  // Both flags must be set before set_texture runs below: reloadNote reads them to choose the
  // sheet, the animations and the size.
  isSustainNote = sustainNote;
  inEditor = editor;

  set_x(get_x() + (ClientPrefs::middleScroll ? note_skin::strumXMiddleScroll() : note_skin::strumX()) + 50);
  // Off screen until the song screen places it.
  set_y(get_y() - 2000);
  strumTime = time;
  // The player's offset goes into the time itself, once; in the editor the note keeps the chart's
  // own time.
  if (!inEditor) strumTime += ClientPrefs::noteOffset;
  noteData = lane;

  // A negative lane gets no skin, no colour shift and no column, so colorSwap stays null and later
  // code has to test it.
  if (noteData > -1) {
    // The stored texture starts as none, which differs from an empty string, so this does load;
    // the empty name then makes reloadNote take the song's skin.
    set_texture(std::string());
    // A hold is one colour: its pieces share the shift of the note before
    // them in the lane (the head, then piece after piece), so a long hold
    // does not hold a shader of its own for every step.
    const Note* before = get_prevNote();
    if (isSustainNote && before && before != this && before->noteData == noteData && before->colorSwap)
      colorSwap = before->colorSwap;
    else
      colorSwap = make<ColorSwap>();
    shader = colorSwap->shader;
    // Sized now, when the chart is read, not at the note's first draw.
    colorSwap->shader->addQuadRoom();
    // Lanes past 3 wrap round: lane 6 stands in the column of lane 2, 224 to the right.
    set_x(get_x() + swagWidth * (noteData % 4));
    if (!isSustainNote) animation->play(std::string(colorName(noteData % 4)) + "Scroll");
  }

  if (isSustainNote) {
    set_alpha(0.6);
    multAlpha = 0.6;
    hitsoundDisabled = true;
    if (ClientPrefs::downScroll) set_flipY(true);
    // Half the width before the end animation is added, and half the width after it taken off,
    // which centres the narrower piece on the note's column. Widths of 110 and then 35 give 55 -
    // 17.5 = 37.5. The updateHitbox between the two is what refreshes the width.
    offsetX += get_width() / 2;
    copyAngle = false;
    if (!colorName(noteData).empty()) animation->play(std::string(colorName(noteData)) + "holdend");
    updateHitbox();
    offsetX -= get_width() / 2;
    if (note_skin::isPixelStage()) offsetX += 30;

    // The piece before stops being the end of the hold: it shows the hold
    // tile, stretched over one step at the song's speed. A piece that is its
    // own previous note has nothing before it.
    Note* before = get_prevNote();
    // A head note fails the last test, so the first piece of a hold leaves the head's picture and
    // scale alone.
    if (before && before != this && before->isSustainNote) {
      if (!colorName(before->noteData).empty())
        before->animation->play(std::string(colorName(before->noteData)) + "hold");
      // A step of 150 ms gives 1.5 × 1.05 = 1.575, and a song speed of 2 makes it 3.15. The
      // factors multiply the scale already there, so a second piece made with the same previous
      // note would stretch it again.
      before->scale->set_y(before->scale->get_y() * (Conductor::stepCrochet / 100 * 1.05));
      if (std::optional<double> speed = note_skin::liveSongSpeed()) before->scale->set_y(before->scale->get_y() * (*speed));
      if (note_skin::isPixelStage()) {
        before->scale->set_y(before->scale->get_y() * 1.19);
        // The height is this new piece's, not that of the piece being stretched; the test avoids a
        // division by zero.
        if (get_height() > 0) before->scale->set_y(before->scale->get_y() * (6 / get_height()));
      }
      before->updateHitbox();
    }
    if (note_skin::isPixelStage()) {
      // Comes after the block above, which divides by this piece's height: enlarging it earlier
      // would shrink the piece before.
      scale->set_y(scale->get_y() * note_skin::pixelZoom());
      updateHitbox();
    }
  } else {
    // A head may be hit a whole safe zone early; hold pieces keep the default of half a zone.
    earlyHitMult = 1;
  }
  set_x(get_x() + offsetX);
  if (isSustainNote && !inEditor) {
    trimRectAhead_ = FlxRect::get();
    makeClipFrameAhead();
  }
}

Note::~Note() {
  // The note before may go with this one, and the one before it with that
  // one: a chart's whole chain, one nested destructor per note, deep enough
  // to overflow the stack. Links that this note holds the last handle to
  // are let go of one at a time instead.
  Ref<Note> before = std::move(prevNote_);
  while (before && before->refCount() == 1) {
    // Taking the link out first leaves `before` with nothing to release, so its own destructor
    // ends at once. The loop stops at a note someone else still holds, which keeps the rest of the
    // chain alive.
    Ref<Note> further = std::move(before->prevNote_);
    before = std::move(further);
  }
}

void Note::set_prevNote(const Ref<Note>& value) {
  // A null value is never this note, so it clears the flag too and get_prevNote then returns none.
  prevIsSelf_ = value.get() == this;
  prevNote_ = prevIsSelf_ ? nullptr : value;
}

std::optional<std::string> Note::set_texture(std::optional<std::string> value) {
  // Setting the same texture again costs nothing. A direct call of reloadNote leaves texture_ as
  // it was.
  if (texture_ != value) reloadNote(std::string(), value, std::nullopt);
  texture_ = value;
  return value;
}

void Note::applyLaneColours() {
  if (!colorSwap) return;
  // Lane 6 takes the shift of lane 2; a negative lane passes through and laneShift answers zeros.
  note_skin::LaneShift shift = note_skin::laneShift(noteData >= 0 ? noteData % 4 : noteData);
  colorSwap->setShift(shift.hue, shift.saturation, shift.brightness);
}

std::optional<std::string> Note::set_noteType(std::optional<std::string> value) {
  noteSplashTexture = note_skin::chartSplashSkin();
  // Done before the type is looked at, so that "Hurt Note" can put its zeros over the lane's shift
  // and the splash fields below copy the final one.
  applyLaneColours();
  if (noteData > -1 && value != noteType_) {
    if (value == "GF Sing") {
      gfNote = true;
    } else if (value == "Hurt Note") {
      // Copied at this moment, so mustPress has to be set before the type.
      ignoreNote = mustPress;
      // With no texture given the song's skin is used: NOTE_assets becomes HURTNOTE_assets.
      reloadNote(std::string("HURT"), std::nullopt, std::nullopt);
      noteSplashTexture = "HURTnoteSplashes";
      if (colorSwap) colorSwap->setShift(0, 0, 0);
      missHealth = isSustainNote ? 0.1 : 0.3;
      hitCausesMiss = true;
    } else if (value == "No Animation") {
      noAnimation = true;
    }
    noteType_ = value;
  }
  if (colorSwap) {
    // These are copies: a shift written to colorSwap later does not reach the splash.
    noteSplashHue = colorSwap->get_hue();
    noteSplashSat = colorSwap->get_saturation();
    noteSplashBrt = colorSwap->get_brightness();
  }
  return value;
}

void Note::reloadNote(const std::optional<std::string>& prefix, const std::optional<std::string>& texture,
                      const std::optional<std::string>& suffix) {
  const std::string pre = prefix.value_or(std::string());
  const std::string suf = suffix.value_or(std::string());
  std::string skin = texture.value_or(std::string());
  if (skin.empty()) skin = note_skin::noteSkin();

  // The name is copied out because the animation object may not outlast the frames loaded below;
  // line by line the old picture is replaced, and only the name can find the matching new
  // animation.
  std::optional<std::string> playing;
  if (FlxAnimation* cur = animation->get_curAnim()) playing = cur->name;
  const double lastScaleY = scale->get_y();

  // Only the file name takes the prefix and suffix: notes/custom with
  // "HURT" is notes/HURTcustom.
  const size_t slash = skin.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : skin.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? skin : skin.substr(slash + 1);
  const std::string path = folder + pre + file + suf;

  if (note_skin::isPixelStage()) {
    const double zoom = note_skin::pixelZoom();
    // Hold pieces have a sheet of their own: notes/custom becomes pixelUI/notes/customENDS.
    Ref<FlxGraphic> image = Paths::image("pixelUI/" + path + (isSustainNote ? "ENDS" : ""));
    if (image) {
      loadGraphic(image);
      // The first load shows the whole sheet just to measure it; the second cuts it into tiles,
      // four across and five down, or two down for holds. A 68 × 85 note sheet gives tiles of 17 ×
      // 17.
      const double tileWidth = get_width() / 4;
      const double tileHeight = get_height() / (isSustainNote ? 2 : 5);
      if (isSustainNote) originalHeightForCalcs = tileHeight;
      loadGraphic(image, true, static_cast<int32_t>(std::floor(tileWidth)),
                  static_cast<int32_t>(std::floor(tileHeight)));
      setGraphicSize(static_cast<int32_t>(get_width() * zoom));
      loadPixelNoteAnims();
      set_antialiasing(false);
      if (isSustainNote) {
        // The previous shift is undone before the new one is applied, so reloading many times does
        // not push the piece sideways. A width of 9 at zoom 6 gives (9 - 7) × 6 / 2 = 6.
        offsetX += lastNoteOffsetXForPixelAutoAdjusting;
        lastNoteOffsetXForPixelAutoAdjusting = (get_width() - 7) * zoom / 2;
        offsetX -= lastNoteOffsetXForPixelAutoAdjusting;
      }
    } else {
      set_frames(nullptr);
    }
  } else {
    // A missing atlas leaves the note without frames (the engine draws its
    // placeholder) and without animations.
    set_frames(Paths::getSparrowAtlas(path));
    loadNoteAnims();
    set_antialiasing(ClientPrefs::globalAntialiasing);
  }
  // Sizing by width changed the y scale as well; without this a piece already stretched over its
  // step would shrink back when its skin changes.
  if (isSustainNote) scale->set_y(lastScaleY);
  updateHitbox();
  if (playing) animation->play(playing, true);
  if (inEditor) {
    // Comes last, so the square cell size wins over the restored y scale.
    setGraphicSize(editorGridSize(), editorGridSize());
    updateHitbox();
  }
}

void Note::loadNoteAnims() {
  // The 0 begins the frame number: plain "green" would also match "green hold piece".
  animation->addByPrefix("greenScroll", "green0");
  animation->addByPrefix("redScroll", "red0");
  animation->addByPrefix("blueScroll", "blue0");
  animation->addByPrefix("purpleScroll", "purple0");
  if (isSustainNote) {
    // Prefixes are matched letter for letter with the atlas's frame names, so a spelling can
    // change here only together with the skins.
    animation->addByPrefix("purpleholdend", "pruple end hold");
    animation->addByPrefix("greenholdend", "green hold end");
    animation->addByPrefix("redholdend", "red hold end");
    animation->addByPrefix("blueholdend", "blue hold end");
    animation->addByPrefix("purplehold", "purple hold piece");
    animation->addByPrefix("greenhold", "green hold piece");
    animation->addByPrefix("redhold", "red hold piece");
    animation->addByPrefix("bluehold", "blue hold piece");
  }
  // The cast drops the fraction: a width of 154 gives 107, not 107.8.
  setGraphicSize(static_cast<int32_t>(get_width() * 0.7));
  updateHitbox();
}

void Note::loadPixelNoteAnims() {
  if (isSustainNote) {
    // Frames count from the top left, four to a row: the first row holds the hold tiles, the
    // second the ends, so red's end is 3 + 4 = 7.
    animation->add("purpleholdend", std::vector<int32_t>{PURP_NOTE + 4});
    animation->add("greenholdend", std::vector<int32_t>{GREEN_NOTE + 4});
    animation->add("redholdend", std::vector<int32_t>{RED_NOTE + 4});
    animation->add("blueholdend", std::vector<int32_t>{BLUE_NOTE + 4});
    animation->add("purplehold", std::vector<int32_t>{PURP_NOTE});
    animation->add("greenhold", std::vector<int32_t>{GREEN_NOTE});
    animation->add("redhold", std::vector<int32_t>{RED_NOTE});
    animation->add("bluehold", std::vector<int32_t>{BLUE_NOTE});
  } else {
    animation->add("greenScroll", std::vector<int32_t>{GREEN_NOTE + 4});
    animation->add("redScroll", std::vector<int32_t>{RED_NOTE + 4});
    animation->add("blueScroll", std::vector<int32_t>{BLUE_NOTE + 4});
    animation->add("purpleScroll", std::vector<int32_t>{PURP_NOTE + 4});
  }
}

void Note::update(double elapsed) {
  FlxSprite::update(elapsed);
  const double position = Conductor::songPosition;
  const double safeZone = Conductor::safeZoneOffset;
  if (mustPress) {
    const double from = std::isfinite(holdLead) && holdLead > 0 ? strumTime - holdLead : strumTime;
    // With strumTime 1000, a safe zone of 160, earlyHitMult 0.5 and holdLead 50, the piece can be
    // hit while the position is between 870 and 1160, both ends excluded.
    canBeHit = strumTime > position - safeZone && from < position + safeZone * earlyHitMult;
    if (strumTime < position - safeZone && !wasGoodHit) tooLate = true;
  } else {
    canBeHit = false;
    if (strumTime < position + safeZone * earlyHitMult) {
      const Note* before = get_prevNote();
      // A piece whose previous note was hit may go early, within the window tested above; any
      // other note waits until the song reaches its time.
      if ((isSustainNote && before && before->wasGoodHit) || strumTime <= position) wasGoodHit = true;
    }
  }
  // Only ever lowers the alpha, so a note already fainter than 0.3 stays as it is.
  if (tooLate && !inEditor && get_alpha() > 0.3) set_alpha(0.3);
}

void Note::trimTo(double x, double y, double width, double height) {
  // If something else has replaced the clip rectangle, a different one is taken instead of writing
  // into an object this note does not own.
  if (!trimRect_ || get_clipRect().get() != trimRect_.get())
    trimRect_ = trimRectAhead_ ? std::move(trimRectAhead_) : FlxRect::get();
  trimRect_->set(x, y, width, height);
  // Set again even when it is the same rectangle, since changing its numbers alone does not make a
  // Flixel sprite recut its frame.
  set_clipRect(trimRect_);
}

void Note::destroy() {
  trimRect_ = nullptr;
  // Only this rectangle goes back to the pool: no one else has seen it, while the other may still
  // be the sprite's clip rectangle.
  trimRectAhead_ = FlxDestroyUtil::put(trimRectAhead_);
  prevNote_ = nullptr;
  // Cleared as well, so a destroyed note reports no previous note instead of itself.
  prevIsSelf_ = false;
  FlxSprite::destroy();
}

BT_REFLECT(Note, "Note") {
  c.scriptable();
  c.ctor<double, int32_t, Ref<Note>, bool, bool>(defaults(Ref<Note>(), false, false));
  c.staticField("swagWidth", &Note::swagWidth);
  c.staticField("PURP_NOTE", &Note::PURP_NOTE);
  c.staticField("BLUE_NOTE", &Note::BLUE_NOTE);
  c.staticField("GREEN_NOTE", &Note::GREEN_NOTE);
  c.staticField("RED_NOTE", &Note::RED_NOTE);
  c.field("strumTime", &Note::strumTime);
  c.field("mustPress", &Note::mustPress);
  c.field("noteData", &Note::noteData);
  c.field("canBeHit", &Note::canBeHit);
  c.field("tooLate", &Note::tooLate);
  c.field("wasGoodHit", &Note::wasGoodHit);
  c.field("ignoreNote", &Note::ignoreNote);
  c.field("hitByOpponent", &Note::hitByOpponent);
  c.field("noteWasHit", &Note::noteWasHit);
  c.property(
      "prevNote", [](Note& n) { return Dynamic(static_cast<Object*>(n.get_prevNote())); },
      [](Note& n, const Dynamic& v) {
        // Something that is not a note stores none.
        Note* note = v.isObject() ? dynamic_cast<Note*>(v.object()) : nullptr;
        n.set_prevNote(Ref<Note>(note));
      });
  c.field("sustainLength", &Note::sustainLength);
  c.field("isSustainNote", &Note::isSustainNote);
  c.property("noteType", &Note::get_noteType, &Note::set_noteType, &Note::noteType_);
  c.field("eventName", &Note::eventName);
  c.field("eventLength", &Note::eventLength);
  c.field("eventVal1", &Note::eventVal1);
  c.field("eventVal2", &Note::eventVal2);
  c.field("colorSwap", &Note::colorSwap);
  c.field("inEditor", &Note::inEditor);
  c.field("gfNote", &Note::gfNote);
  c.field("earlyHitMult", &Note::earlyHitMult);
  c.field("noteSplashDisabled", &Note::noteSplashDisabled);
  c.field("noteSplashTexture", &Note::noteSplashTexture);
  c.field("noteSplashHue", &Note::noteSplashHue);
  c.field("noteSplashSat", &Note::noteSplashSat);
  c.field("noteSplashBrt", &Note::noteSplashBrt);
  c.field("offsetX", &Note::offsetX);
  c.field("offsetY", &Note::offsetY);
  c.field("offsetAngle", &Note::offsetAngle);
  c.field("multAlpha", &Note::multAlpha);
  c.field("copyX", &Note::copyX);
  c.field("copyY", &Note::copyY);
  c.field("copyAngle", &Note::copyAngle);
  c.field("copyAlpha", &Note::copyAlpha);
  c.field("hitHealth", &Note::hitHealth);
  c.field("missHealth", &Note::missHealth);
  c.field("rating", &Note::rating);
  c.field("ratingMod", &Note::ratingMod);
  c.field("ratingDisabled", &Note::ratingDisabled);
  c.property("texture", &Note::get_texture, &Note::set_texture, &Note::texture_);
  c.field("noAnimation", &Note::noAnimation);
  c.field("hitCausesMiss", &Note::hitCausesMiss);
  c.field("distance", &Note::distance);
  c.field("hitsoundDisabled", &Note::hitsoundDisabled);
  c.field("lastNoteOffsetXForPixelAutoAdjusting", &Note::lastNoteOffsetXForPixelAutoAdjusting);
  c.field("lastNoteScaleToo", &Note::lastNoteScaleToo);
  c.field("originalHeightForCalcs", &Note::originalHeightForCalcs);
  c.method("reloadNote", &Note::reloadNote, defaults(std::optional<std::string>(), std::optional<std::string>(),
                                                     std::optional<std::string>()));
  c.method("loadNoteAnims", &Note::loadNoteAnims);
  c.method("loadPixelNoteAnims", &Note::loadPixelNoteAnims);
  // The setters can be called by name as well as through their properties, with the same side
  // effects.
  c.method("set_noteType", &Note::set_noteType);
  c.method("set_texture", &Note::set_texture);
  c.method("update", &Note::update);
}
