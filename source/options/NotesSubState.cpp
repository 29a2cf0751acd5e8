/*
 * Lays out one row per note column and edits the stored shifts in place. grpNotes and shaderArray
 * are indexed by column and grpNumbers by column * 3 + type, so the three must be filled in step.
 * update() either moves the selection or edits the selected value, depending on changingNote.
 * curValue is the working copy of the selected entry: it is reloaded whenever the selection
 * changes, and updateValue() writes it back to the settings, the shader and the number on screen.
 */
#include "source/options/NotesSubState.h"

#include <cmath>
#include <string>

#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/input/Controls.h"
#include "source/objects/Alphabet.h"
#include "source/options/OptionSounds.h"
#include "source/shaders/ColorSwap.h"

int32_t NotesSubState::curSelected = 0;
int32_t NotesSubState::typeSelected = 0;

namespace {

// A tint multiplied into the grey background picture.
constexpr uint32_t kNotesTint = 0xFFEA71FD;
constexpr const char* kNotesPrefixes[4] = {"purple0", "blue0", "green0", "red0"};
// Per value type: the limit either way, the hold speed per second and the
// divisor that turns the stored value into the colour swap's.
constexpr double kNotesLimit[3] = {180, 100, 100};
constexpr double kNotesHoldSpeed[3] = {90, 50, 50};
// Hue is stored in degrees and passed on as a fraction of a full turn: 180 becomes 0.5. The other
// two are percentages, so 50 becomes 0.5 too.
constexpr double kNotesDivisor[3] = {360, 100, 100};
constexpr double kNotesHoldDelay = 0.5;

// Rounds halves upward for both signs: 2.5 gives 3 and -2.5 gives -2.
int32_t notes_round(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

}  // namespace

void NotesSubState::initClass() {
  curSelected = 0;
  typeSelected = 0;
}

NotesSubState::NotesSubState() {
  auto bg = make<FlxSprite>();
  if (Ref<FlxGraphic> picture = Paths::image("menuDesat")) bg->loadGraphic(picture);
  bg->set_color(kNotesTint);
  bg->screenCenter();
  bg->set_antialiasing(ClientPrefs::globalAntialiasing);
  add(bg);

  blackBG = make<FlxSprite>(posX - 25, 0);
  blackBG->makeGraphic(870, 200, 0xFF000000);
  blackBG->set_alpha(0.4);
  add(blackBG);

  grpNotes = make<FlxTypedGroup<FlxSprite>>();
  add(grpNotes);
  grpNumbers = make<FlxTypedGroup<Alphabet>>();
  add(grpNumbers);

  // Rows are 165 pixels apart, starting at y 35. With posX at 230 the three numbers of a row start
  // at x 480, 705 and 930.
  for (int32_t i = 0; i < columns(); ++i) {
    const double yPos = 165.0 * i + 35;
    for (int32_t j = 0; j < 3; ++j) {
      auto number = make<Alphabet>(0, yPos + 60, std::to_string(storedValue(i, j)), true);
      number->set_x(posX + 250 + 225 * j);
      grpNumbers->add(number);
    }
    auto note = make<FlxSprite>(posX, yPos);
    if (Ref<FlxAtlasFrames> frames = Paths::getSparrowAtlas("NOTE_assets")) note->set_frames(frames);
    // The prefix index wraps, so a list with more than four columns reuses the four pictures.
    note->animation->addByPrefix("idle", kNotesPrefixes[i % 4], 30, true);
    note->animation->play("idle");
    note->set_antialiasing(ClientPrefs::globalAntialiasing);
    grpNotes->add(note);

    auto swap = make<ColorSwap>();
    // The note draws with the shader owned by its swap, so later changes made through shaderArray
    // show on the note without touching the sprite.
    note->shader = swap->shader;
    swap->set_hue(storedValue(i, 0) / 360.0);
    swap->set_saturation(storedValue(i, 1) / 100.0);
    swap->set_brightness(storedValue(i, 2) / 100.0);
    shaderArray.push_back(swap);
  }

  hsbText = make<Alphabet>(0, 0, "Hue    Saturation  Brightness", false, false, 0, 0.65);
  hsbText->set_x(posX + 240);
  add(hsbText);

  // Comes last, as it positions the heading and the black strip beside the selected note. It also
  // brings a selection carried over from an earlier opening back to 0 if that column no longer
  // exists.
  changeSelection(0);
}

NotesSubState::~NotesSubState() = default;

// Gives 0 when the setting is not a list; the page then has no rows and changeSelection() does
// nothing.
int32_t NotesSubState::columns() const {
  return ClientPrefs::arrowHSV.isArray() ? ClientPrefs::arrowHSV.length() : 0;
}

int32_t NotesSubState::storedValue(int32_t column, int32_t type) const {
  const Dynamic v = ClientPrefs::arrowHSV.at(column).at(type);
  return v.isInt() ? v.intValue() : 0;
}

// Writes through the row taken from arrowHSV, so it depends on that row being the same list and
// not a copy. A row that is not a list is left alone.
void NotesSubState::store(int32_t column, int32_t type, int32_t value) {
  Dynamic row = ClientPrefs::arrowHSV.at(column);
  if (row.isArray()) row.setAt(type, Dynamic(value));
}

// The column is checked here, but the type is not: callers must pass 0, 1 or 2, since it indexes
// the divisor table.
void NotesSubState::applyToSwap(int32_t column, int32_t type, int32_t value) {
  if (column < 0 || static_cast<size_t>(column) >= shaderArray.size()) return;
  ColorSwap& swap = *shaderArray[static_cast<size_t>(column)];
  const double shift = value / kNotesDivisor[type];
  if (type == 0) swap.set_hue(shift);
  else if (type == 1) swap.set_saturation(shift);
  else swap.set_brightness(shift);
}

void NotesSubState::showValue(int32_t column, int32_t type, int32_t value) {
  Alphabet* text = grpNumbers->member(column * 3 + type);
  if (!text) return;
  text->changeText(std::to_string(value));
  // Keeps the number centred as its length changes, counting 40 pixels a letter and shifting by
  // half of what exceeds one letter. "7" gives 0, "100" gives 40, and "-45" gives 40 plus 10 for
  // the minus sign.
  double shift = (40.0 * static_cast<double>(text->lettersArray.size()) - 40) / 2;
  if (value < 0) shift += 10;
  text->offset->set_x(shift);
}

// The selected number is found by the same index rule: column 2, type 1 is entry 7.
void NotesSubState::highlightValues() {
  for (int32_t i = 0; i < grpNumbers->length; ++i)
    if (Alphabet* text = grpNumbers->member(i)) text->set_alpha(i == curSelected * 3 + typeSelected ? 1 : 0.6);
}

// Steps past either end wrap to the other. A change of 0 keeps the selection and just refreshes
// the look, which is how editing mode is left.
void NotesSubState::changeSelection(int32_t change) {
  const int32_t count = columns();
  if (count == 0) return;
  curSelected += change;
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;
  // Must be reloaded before updateValue(0), which stores curValue; otherwise the previous column's
  // value would be written into this one.
  curValue = storedValue(curSelected, typeSelected);
  updateValue(0);
  highlightValues();
  for (int32_t i = 0; i < grpNotes->length; ++i) {
    FlxSprite* note = grpNotes->member(i);
    if (!note) continue;
    const bool selected = i == curSelected;
    note->set_alpha(selected ? 1 : 0.6);
    note->scale->set(selected ? 1 : 0.75, selected ? 1 : 0.75);
    if (selected) {
      hsbText->set_y(note->get_y() - 70);
      blackBG->set_y(note->get_y() - 20);
    }
  }
  playMenuSound("scrollMenu");
}

void NotesSubState::changeType(int32_t change) {
  typeSelected += change;
  if (typeSelected < 0) typeSelected = 2;
  if (typeSelected > 2) typeSelected = 0;
  // As in changeSelection(), the new entry is loaded before it is written back.
  curValue = storedValue(curSelected, typeSelected);
  updateValue(0);
  highlightValues();
}

void NotesSubState::updateValue(double change) {
  if (curSelected < 0 || curSelected >= columns() || typeSelected < 0 || typeSelected > 2) return;
  // The fraction is kept between calls. At 50 a second and 144 frames a second a frame adds about
  // 0.35, which would be lost if the sum were rounded every time.
  curValue += change;
  const double limit = kNotesLimit[typeSelected];
  // The limit is tested on the rounded value: 180.4 passes as 180, while 180.6 rounds to 181 and
  // is cut to 180.
  const int32_t r = notes_round(curValue);
  if (r < -limit) curValue = -limit;
  else if (r > limit) curValue = limit;
  const int32_t value = notes_round(curValue);
  store(curSelected, typeSelected, value);
  applyToSwap(curSelected, typeSelected, value);
  showValue(curSelected, typeSelected, value);
}

// Clears curValue too, whichever entry is named, so a later step on the selected value starts from
// 0 and not from the old number.
void NotesSubState::resetValue(int32_t selected, int32_t type) {
  if (selected < 0 || selected >= columns() || type < 0 || type > 2) return;
  curValue = 0;
  store(selected, type, 0);
  applyToSwap(selected, type, 0);
  showValue(selected, type, 0);
}

void NotesSubState::update(double elapsed) {
  Controls& controls = get_controls();
  if (changingNote) {
    // Single steps apply until the key has been held for half a second; then the other branch
    // changes the value every frame until release sets holdTime back to 0.
    if (holdTime < kNotesHoldDelay) {
      if (controls.get_UI_LEFT_P()) {
        updateValue(-1);
        playMenuSound("scrollMenu");
      } else if (controls.get_UI_RIGHT_P()) {
        updateValue(1);
        playMenuSound("scrollMenu");
      } else if (controls.get_RESET()) {
        resetValue(curSelected, typeSelected);
        playMenuSound("scrollMenu");
      }
      if (controls.get_UI_LEFT_R() || controls.get_UI_RIGHT_R()) holdTime = 0;
      else if (controls.get_UI_LEFT() || controls.get_UI_RIGHT()) holdTime += elapsed;
    } else {
      const double speed = kNotesHoldSpeed[typeSelected >= 0 && typeSelected <= 2 ? typeSelected : 0];
      if (controls.get_UI_LEFT()) updateValue(-speed * elapsed);
      else if (controls.get_UI_RIGHT()) updateValue(speed * elapsed);
      if (controls.get_UI_LEFT_R() || controls.get_UI_RIGHT_R()) {
        playMenuSound("scrollMenu");
        holdTime = 0;
      }
    }
  } else {
    if (controls.get_UI_UP_P()) {
      changeSelection(-1);
      playMenuSound("scrollMenu");
    }
    if (controls.get_UI_DOWN_P()) {
      changeSelection(1);
      playMenuSound("scrollMenu");
    }
    if (controls.get_UI_LEFT_P()) {
      changeType(-1);
      playMenuSound("scrollMenu");
    }
    if (controls.get_UI_RIGHT_P()) {
      changeType(1);
      playMenuSound("scrollMenu");
    }
    if (controls.get_RESET()) {
      for (int32_t type = 0; type < 3; ++type) resetValue(curSelected, type);
      playMenuSound("scrollMenu");
    }
    // nextAccept drops by one per update, so accept is ignored for the first five. The press that
    // opened the page therefore cannot start editing at once.
    if (controls.get_ACCEPT() && nextAccept <= 0) {
      playMenuSound("scrollMenu");
      changingNote = true;
      holdTime = 0;
      // While editing, everything but the selected number and its note is made invisible.
      for (int32_t i = 0; i < grpNumbers->length; ++i)
        if (Alphabet* text = grpNumbers->member(i)) text->set_alpha(i == curSelected * 3 + typeSelected ? 1 : 0);
      for (int32_t i = 0; i < grpNotes->length; ++i)
        if (FlxSprite* note = grpNotes->member(i)) note->set_alpha(i == curSelected ? 1 : 0);
      // Returns early because the same accept press would otherwise meet the check below, with
      // changingNote now true, and end editing in the same frame.
      MusicBeatSubstate::update(elapsed);
      return;
    }
  }

  if (controls.get_BACK() || (changingNote && controls.get_ACCEPT())) {
    // Called while leaving editing to bring back the dimmed look of the hidden notes and numbers.
    // Without editing in progress, back closes the page instead.
    if (changingNote) changeSelection(0);
    else close();
    changingNote = false;
    playMenuSound("cancelMenu");
  }
  if (nextAccept > 0) --nextAccept;
  MusicBeatSubstate::update(elapsed);
}

// Drops the page's own references before the base class tears down its members. The selection and
// value methods use these groups without null checks and must not be called afterwards.
void NotesSubState::destroy() {
  shaderArray.clear();
  grpNumbers = nullptr;
  grpNotes = nullptr;
  blackBG = nullptr;
  hsbText = nullptr;
  MusicBeatSubstate::destroy();
}

BT_REFLECT(NotesSubState, "options.NotesSubState") {
  c.ctor<>();
  c.staticField("curSelected", &NotesSubState::curSelected);
  c.staticField("typeSelected", &NotesSubState::typeSelected);
  c.field("grpNumbers", &NotesSubState::grpNumbers);
  c.field("grpNotes", &NotesSubState::grpNotes);
  c.field("shaderArray", &NotesSubState::shaderArray);
  c.field("curValue", &NotesSubState::curValue);
  c.field("holdTime", &NotesSubState::holdTime);
  c.field("nextAccept", &NotesSubState::nextAccept);
  c.field("blackBG", &NotesSubState::blackBG);
  c.field("hsbText", &NotesSubState::hsbText);
  c.field("posX", &NotesSubState::posX);
  c.field("changingNote", &NotesSubState::changingNote);
  // The defaults repeat those in the header, so calls made by name can leave the argument out as
  // well.
  c.method("changeSelection", &NotesSubState::changeSelection, defaults(int32_t(0)));
  c.method("changeType", &NotesSubState::changeType, defaults(int32_t(0)));
  c.method("updateValue", &NotesSubState::updateValue, defaults(0.0));
  c.method("resetValue", &NotesSubState::resetValue);
}
