/*
 * Builds a settings page from a list of options and turns key presses into new setting values. A
 * row's index ties everything together: it is the option's place in `optionsArray`, the label's
 * slot in `grpOptions` and the `ID` of its check box or value text. `changeSelection` picks
 * `curOption`, which `update` then edits; a press loads `holdValue` from the setting and a longer
 * hold carries on from there. After a change the value text or the check boxes are refreshed from
 * the option, so the screen shows what was stored.
 */
#include "source/options/BaseOptionsMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxMath.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/input/Controls.h"
#include "source/objects/Alphabet.h"
#include "source/objects/AttachedText.h"
#include "source/objects/Character.h"
#include "source/objects/CheckboxThingie.h"
#include "source/options/Option.h"
#include "source/options/OptionSounds.h"
#include "source/presence/DiscordClient.h"

namespace {

constexpr double kRowSpacing = 70;
constexpr double kRowIndent = 300;
constexpr double kRowSlotX = 200;
// A row with a value text stands this much further left, its text this far
// right of the row's label.
constexpr double kValueRowShift = 80;
constexpr double kCheckboxLeftOfRow = 105;
// A held key repeats once it has been held this long (seconds).
constexpr double kHoldDelay = 0.5;
constexpr double kPreviewX = 840, kPreviewY = 170, kPreviewScale = 0.75;
// The description box stands this far out from its text (25 below it), and
// the row below the chosen one ends at least this far above the box.
constexpr double kDescriptionPadding = 10;
constexpr double kDescriptionFoot = 25;
constexpr double kRowAboveDescription = 6;

// Where the description's text stands: centred 270 below the middle.
double descriptionY(const FlxText& text) { return (FlxG::height - text.get_height()) / 2 + 270; }

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not expanded again and the loop ends.
void page_replaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// A value of another kind counts as unchecked rather than being converted.
bool page_isTrue(const Dynamic& v) { return v.isBool() && v.boolValue(); }

}  // namespace

BaseOptionsMenu::BaseOptionsMenu() = default;
BaseOptionsMenu::~BaseOptionsMenu() = default;

Ref<Option> BaseOptionsMenu::tenthsPercentage(const std::string& name, const std::string& description,
                                              const std::string& variable) {
  Ref<Option> option = Option::ofSetting(name, description, variable, std::nullopt, "percent");
  // At this speed a hold crosses the whole range from 0 to 1 in 0.625 seconds.
  option->scrollSpeed = 1.6;
  option->minValue = Dynamic(0);
  option->maxValue = Dynamic(1);
  option->changeValue = Dynamic(0.1);
  option->decimals = 1;
  return option;
}

void BaseOptionsMenu::addOption(const Ref<Option>& option) { optionsArray.push_back(option); }

// Starts from a fresh selection and hold state, then adds the parts from back to front: backdrop,
// rows, values, check boxes, description box, title and description. The groups have to exist
// before the row loop fills them, and the description text before the rows are lifted and
// selected.
void BaseOptionsMenu::buildPage() {
  nextAccept = 5;
  holdValue = 0;
  holdTime = 0;
  boyfriend = nullptr;
  curSelected = 0;
  curOption = nullptr;
  if (!title) title = "Options";
  if (!rpcTitle) rpcTitle = "Options Menu";
  DiscordClient::changePresence(*rpcTitle, std::nullopt);

  Ref<FlxSprite> bg = make<FlxSprite>();
  if (Ref<FlxGraphic> image = Paths::image("menuDesat")) bg->loadGraphic(image);
  bg->set_color(kBackdropTint);
  bg->set_x((FlxG::width - bg->get_width()) / 2);
  bg->set_y((FlxG::height - bg->get_height()) / 2);
  bg->set_antialiasing(ClientPrefs::globalAntialiasing);
  add(bg);

  grpOptions = make<FlxTypedGroup<Alphabet>>();
  add(grpOptions);
  grpTexts = make<FlxTypedGroup<AttachedText>>();
  add(grpTexts);
  checkboxGroup = make<FlxTypedGroup<CheckboxThingie>>();
  add(checkboxGroup);

  descBox = make<FlxSprite>();
  // One black pixel is enough, since `changeSelection` stretches it to the size of each
  // description.
  descBox->makeGraphic(1, 1, 0xFF000000);
  descBox->set_alpha(0.6);
  add(descBox);

  Ref<Alphabet> titleText = make<Alphabet>(0, 0, *title, true, false, 0, 0.6);
  titleText->set_x(titleText->get_x() + 60);
  titleText->set_y(titleText->get_y() + 40);
  titleText->set_alpha(0.4);
  add(titleText);

  descText = make<FlxText>(50, 600, 1180, "", 32);
  descText->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("center"), FlxTextBorderStyle::OUTLINE,
                      0xFF000000);
  descText->scrollFactor->set(0, 0);
  descText->set_borderSize(2.4);
  add(descText);

  // Each option adds exactly one label, in order, so label slot and option index stay equal; later
  // code relies on that.
  for (size_t i = 0; i < optionsArray.size(); ++i) {
    Option& option = *optionsArray[i];
    const auto row = static_cast<int32_t>(i);
    Ref<Alphabet> label = make<Alphabet>(0, kRowSpacing * row, option.name, false, false);
    label->isMenuItem = true;
    label->set_x(label->get_x() + kRowIndent);
    label->xAdd = kRowSlotX;
    label->targetY = row;
    grpOptions->add(label);

    if (option.get_type() == "bool") {
      Ref<CheckboxThingie> box =
          make<CheckboxThingie>(label->get_x() - kCheckboxLeftOfRow, label->get_y(), page_isTrue(option.getValue()));
      box->sprTracker = label;
      box->ID = row;
      checkboxGroup->add(box);
    } else {
      // The label moves from x 300 to 220 and its slot from 200 to 120, so that the row rests as
      // far left as it starts.
      label->set_x(label->get_x() - kValueRowShift);
      label->xAdd -= kValueRowShift;
      Ref<AttachedText> value = make<AttachedText>(option.getValue().toString(), label->get_width() + kValueRowShift);
      value->sprTracker = label;
      value->copyAlpha = true;
      value->ID = row;
      grpTexts->add(value);
      option.setChild(value);
    }
    // All rows share one preview, made for the first row that asks for it. It starts hidden, and
    // `changeSelection` shows it on the rows that want it.
    if (option.showBoyfriend && !boyfriend) reloadBoyfriend();
    updateTextFrom(option);
  }
  // Measuring the descriptions overwrites the description text, so this has to run before
  // `changeSelection` puts the selected one back. That call also sets `curOption`, without which
  // `update` would ignore accept, left, right and reset.
  liftRowsClearOfTheDescription();
  changeSelection(0);
  reloadCheckboxes();
}

// Stepping past an end lands on the opposite end, not on a remainder: with 5 rows, -1 from row 0
// gives 4, and +4 from row 3 gives 0. A step of 0 refreshes the page for the current row. An empty
// page returns early and leaves `curOption` null.
void BaseOptionsMenu::changeSelection(int32_t change) {
  if (optionsArray.empty()) return;
  const auto count = static_cast<int32_t>(optionsArray.size());
  curSelected += change;
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;
  Option& selected = *optionsArray[static_cast<size_t>(curSelected)];

  descText->set_text(selected.description);
  descText->set_y(descriptionY(*descText));

  // `targetY` is the distance from the selection: with row 1 selected, row 3 gets 2 and row 0 gets
  // -1.
  for (int32_t k = 0; k < grpOptions->slotCount(); ++k) {
    Alphabet* row = grpOptions->member(k);
    if (!row) continue;
    row->targetY = k - curSelected;
    row->set_alpha(row->targetY == 0 ? 1 : kUnselectedAlpha);
  }
  // Check box rows have no value text, so a slot number here is not a row number; the `ID` has to
  // be compared instead.
  for (int32_t k = 0; k < grpTexts->slotCount(); ++k)
    if (AttachedText* text = grpTexts->member(k)) text->set_alpha(text->ID == curSelected ? 1 : kUnselectedAlpha);

  descBox->setPosition(descText->get_x() - kDescriptionPadding, descText->get_y() - kDescriptionPadding);
  // A text 1180 wide gets a box 1200 wide, 10 more on either side. Resizing only changes the
  // scale, so the hitbox has to be updated after it.
  descBox->setGraphicSize(toInt32(std::floor(descText->get_width() + 2 * kDescriptionPadding)),
                          toInt32(std::floor(descText->get_height() + kDescriptionFoot)));
  descBox->updateHitbox();

  if (boyfriend) boyfriend->set_visible(selected.showBoyfriend);
  curOption = optionsArray[static_cast<size_t>(curSelected)];
  playMenuSound("scrollMenu");
}

// Works in three steps: find the highest box top over all descriptions, find how far the tallest
// row reaches below its label's top, then compare that with where the row under the selected one
// rests. One lift is applied to all rows, so their spacing stays the same while the selection
// moves. It leaves the last option's description in `descText`.
void BaseOptionsMenu::liftRowsClearOfTheDescription() {
  if (optionsArray.empty() || !grpOptions->member(0)) return;
  // The highest the description box stands, over the page's descriptions.
  double boxTop = FlxG::height;
  for (const Ref<Option>& option : optionsArray) {
    descText->set_text(option->description);
    boxTop = std::min(boxTop, descriptionY(*descText) - kDescriptionPadding);
  }
  // How far below its label's top a row reaches, its check box or value
  // text (placed beside the label as they follow it) included.
  double reach = 0;
  for (int32_t k = 0; k < grpOptions->slotCount(); ++k)
    if (Alphabet* label = grpOptions->member(k)) reach = std::max(reach, label->get_height());
  auto follower = [&](FlxSprite& part, int32_t row) {
    Alphabet* label = grpOptions->member(row);
    if (!label) return;
    // A zero-time update makes the part take its place beside the label, so its position can be
    // measured before the page has run.
    part.update(0);
    reach = std::max(reach, part.get_y() + part.get_height() - label->get_y());
  };
  for (int32_t k = 0; k < checkboxGroup->slotCount(); ++k)
    if (CheckboxThingie* box = checkboxGroup->member(k)) follower(*box, box->ID);
  for (int32_t k = 0; k < grpTexts->slotCount(); ++k)
    if (AttachedText* text = grpTexts->member(k)) follower(*text, text->ID);
  // Where the row below the chosen one rests, and how far all rows rise so
  // that it ends above the box.
  Alphabet& probe = *grpOptions->member(0);
  // The first label is borrowed to ask where a row one below the selection rests, and its own
  // `targetY` is put back afterwards. Taking off its current `yAdd` keeps an earlier lift out of
  // the result.
  const double targetY = probe.targetY;
  probe.targetY = 1;
  const double belowTop = probe.menuRestY() - probe.yAdd;
  probe.targetY = targetY;
  // Never positive, so rows are raised or left alone. With the box top at 600, a row top at 530
  // and a reach of 80, the row would end at 610 but may only reach 594, so the lift is -16.
  const double lift = std::min(0.0, boxTop - kRowAboveDescription - (belowTop + reach));
  for (int32_t k = 0; k < grpOptions->slotCount(); ++k)
    if (Alphabet* label = grpOptions->member(k)) label->yAdd = lift;
}

// Fills the option's format with its current and default values. A percentage is stored as a
// fraction and scaled for display only: a stored 0.5 with the format "%v%" reads "50%". Whole
// numbers are multiplied as integers and so stay whole.
void BaseOptionsMenu::updateTextFrom(Option& option) {
  Dynamic value = option.getValue();
  if (option.get_type() == "percent") {
    if (value.isInt()) value = Dynamic(value.asInt() * 100);
    else if (value.isNumber()) value = Dynamic(value.asNumber() * 100);
  }
  std::string text = option.displayFormat;
  page_replaceAll(text, "%v", value.toString());
  page_replaceAll(text, "%d", option.defaultValue.toString());
  option.set_text(Dynamic(text));
}

// Reads every box's state back from its option instead of flipping it, so one call is right after
// a single toggle and after a full reset. Boxes whose `ID` matches no option are skipped.
void BaseOptionsMenu::reloadCheckboxes() {
  for (int32_t k = 0; k < checkboxGroup->slotCount(); ++k) {
    CheckboxThingie* box = checkboxGroup->member(k);
    if (!box || box->ID < 0 || static_cast<size_t>(box->ID) >= optionsArray.size()) continue;
    box->set_daValue(page_isTrue(optionsArray[static_cast<size_t>(box->ID)]->getValue()));
  }
}

// Replaces the preview and carries its visibility over to the new one; the first preview has none
// to carry and starts hidden. The old one is taken out of the page before it is destroyed, so the
// page no longer updates or draws it.
void BaseOptionsMenu::reloadBoyfriend() {
  bool wasVisible = false;
  if (boyfriend) {
    wasVisible = boyfriend->get_visible();
    boyfriend->kill();
    remove(boyfriend.get(), true);
    boyfriend->destroy();
  }
  boyfriend = make<Character>(kPreviewX, kPreviewY, "bf", true);
  // Scaling leaves the hitbox at the old size, so it is updated right after.
  boyfriend->setGraphicSize(toInt32(std::floor(boyfriend->get_width() * kPreviewScale)));
  boyfriend->updateHitbox();
  boyfriend->dance();
  // Index 1 is just above the backdrop, which was added first, so the rows and the description
  // draw over the character.
  insert(1, boyfriend);
  boyfriend->set_visible(wasVisible);
}

// Ends a hold. The closing sound plays only if the value had begun to run, since a short tap
// already made its own sound.
void BaseOptionsMenu::clearHold() {
  if (holdTime > kHoldDelay) playMenuSound("scrollMenu");
  holdTime = 0;
}

// A bound that is not a number leaves that side open.
void BaseOptionsMenu::clampHoldValue(const Option& option) {
  if (option.minValue.isNumber() && option.minValue.asNumber() > holdValue) holdValue = option.minValue.asNumber();
  else if (option.maxValue.isNumber() && option.maxValue.asNumber() < holdValue)
    holdValue = option.maxValue.asNumber();
}

void BaseOptionsMenu::writeHoldValue(Option& option) {
  if (option.get_type() == "int") option.setValue(Dynamic(toInt32(std::floor(holdValue + 0.5))));
  else option.setValue(Dynamic(FlxMath::roundDecimal(holdValue, option.decimals)));
}

// Writes each default, brings the row's display in line and then runs the option's change step,
// for rows that already had their default too. The check boxes are reloaded once at the end.
void BaseOptionsMenu::resetToDefaults() {
  for (const Ref<Option>& option : optionsArray) {
    option->setValue(option->defaultValue);
    const std::string& type = option->get_type();
    if (type != "bool") {
      if (type == "string") {
        const std::string value = option->getValue().toString();
        // The index has to follow the restored value, or the next press would step from the old
        // choice. If the default is not among the choices it stays -1, from where right gives the
        // first choice and left the last.
        option->curOption = -1;
        if (option->options) {
          const auto found = std::find(option->options->begin(), option->options->end(), value);
          if (found != option->options->end())
            option->curOption = static_cast<int32_t>(found - option->options->begin());
        }
      }
      updateTextFrom(*option);
    }
    option->change();
  }
  playMenuSound("cancelMenu");
  reloadCheckboxes();
}

// Moving and going back work from the first update; only the editing keys wait for `nextAccept`.
// The selection moves first, so an edit in the same update applies to the newly selected row.
void BaseOptionsMenu::update(double elapsed) {
  Controls& controls = get_controls();
  if (controls.get_UI_UP_P()) changeSelection(-1);
  if (controls.get_UI_DOWN_P()) changeSelection(1);
  if (controls.get_BACK()) {
    close();
    playMenuSound("cancelMenu");
  }

  if (nextAccept <= 0 && curOption) {
    Option& option = *curOption;
    const std::string& type = option.get_type();
    if (type == "bool") {
      if (controls.get_ACCEPT()) {
        playMenuSound("scrollMenu");
        option.setValue(Dynamic(!page_isTrue(option.getValue())));
        option.change();
        reloadCheckboxes();
      }
    } else if (controls.get_UI_LEFT() || controls.get_UI_RIGHT()) {
      // A press acts at once, while a key merely held acts only after the delay. The two cases
      // share the block but change the value in different ways.
      const bool pressed = controls.get_UI_LEFT_P() || controls.get_UI_RIGHT_P();
      const bool left = controls.get_UI_LEFT();
      if (holdTime > kHoldDelay || pressed) {
        if (pressed) {
          if (type == "string") {
            const auto count = option.options ? static_cast<int32_t>(option.options->size()) : 0;
            if (count > 0) {
              // With 3 choices, right from index 2 goes to 3 and wraps to 0, and left from index 0
              // goes to -1 and wraps to 2.
              int32_t index = controls.get_UI_LEFT_P() ? option.curOption - 1 : option.curOption + 1;
              if (index < 0) index = count - 1;
              if (index >= count) index = 0;
              option.curOption = index;
              option.setValue(Dynamic((*option.options)[static_cast<size_t>(index)]));
            }
          } else {
            const double step = left ? -option.changeValue.asNumber() : option.changeValue.asNumber();
            // Starts from the stored setting, because `holdValue` may still belong to another row.
            // With a value of 0.9, a step of 0.1 and a maximum of 1, one press gives 1 and the
            // next is clamped back to 1.
            holdValue = option.getValue().asNumber() + step;
            clampHoldValue(option);
            holdValue = type == "int" ? std::floor(holdValue + 0.5) : FlxMath::roundDecimal(holdValue, option.decimals);
            writeHoldValue(option);
          }
          updateTextFrom(option);
          option.change();
          playMenuSound("scrollMenu");
        } else if (type != "string") {
          // Scaled by elapsed time, so the speed does not depend on the frame rate. At 1.6 a
          // second and 60 updates a second, each update adds about 0.027; with one decimal, the
          // stored value changes only about every fourth update.
          holdValue += option.scrollSpeed * elapsed * (left ? -1 : 1);
          clampHoldValue(option);
          writeHoldValue(option);
          updateTextFrom(option);
          option.change();
        }
      }
      // Choices gather no hold time and so move once per press, however long the key is down.
      if (type != "string") holdTime += elapsed;
    } else if (controls.get_UI_LEFT_R() || controls.get_UI_RIGHT_R()) {
      clearHold();
    }

    if (controls.get_RESET()) resetToDefaults();
  }

  // Starts the dance again whenever its animation has run out, so the preview keeps moving.
  if (boyfriend && boyfriend->animation->get_curAnim() && boyfriend->animation->get_finished()) boyfriend->dance();
  if (nextAccept > 0) --nextAccept;
  MusicBeatSubstate::update(elapsed);
}

// The callbacks and value texts are detached first, so an option still referenced elsewhere
// neither calls back into this page nor keeps its text alive.
void BaseOptionsMenu::destroy() {
  for (const Ref<Option>& option : optionsArray) {
    option->onChange = nullptr;
    option->child = nullptr;
  }
  optionsArray.clear();
  curOption = nullptr;
  boyfriend = nullptr;
  MusicBeatSubstate::destroy();
}

// Makes the page's state and methods reachable by name; `changeSelection` called that way without
// an argument only refreshes the current row.
BT_REFLECT(BaseOptionsMenu, "options.BaseOptionsMenu") {
  c.field("curOption", &BaseOptionsMenu::curOption);
  c.field("curSelected", &BaseOptionsMenu::curSelected);
  c.field("optionsArray", &BaseOptionsMenu::optionsArray);
  c.field("grpOptions", &BaseOptionsMenu::grpOptions);
  c.field("checkboxGroup", &BaseOptionsMenu::checkboxGroup);
  c.field("grpTexts", &BaseOptionsMenu::grpTexts);
  c.field("boyfriend", &BaseOptionsMenu::boyfriend);
  c.field("descBox", &BaseOptionsMenu::descBox);
  c.field("descText", &BaseOptionsMenu::descText);
  c.field("title", &BaseOptionsMenu::title);
  c.field("rpcTitle", &BaseOptionsMenu::rpcTitle);
  c.field("nextAccept", &BaseOptionsMenu::nextAccept);
  c.field("holdTime", &BaseOptionsMenu::holdTime);
  c.field("holdValue", &BaseOptionsMenu::holdValue);
  c.method("addOption", &BaseOptionsMenu::addOption);
  c.method("changeSelection", &BaseOptionsMenu::changeSelection, defaults(0));
  c.method("reloadCheckboxes", &BaseOptionsMenu::reloadCheckboxes);
  c.method("reloadBoyfriend", &BaseOptionsMenu::reloadBoyfriend);
  c.method("clearHold", &BaseOptionsMenu::clearHold);
}
