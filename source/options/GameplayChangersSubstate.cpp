/*
 * Builds the rows of gameplay modifiers and turns menu input into changes of their stored values.
 * The constructor fills optionsArray first, because the text size, labels, check boxes and value
 * texts are all derived from it. On each update changeSelection may move curOption, and that row
 * is then edited by a toggle, by changeValue or, together with the others, by resetAll. An edit
 * goes into the settings map first, and the box or text is then redrawn from the map.
 */
#include "source/options/GameplayChangersSubstate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/input/Controls.h"
#include "source/objects/Alphabet.h"
#include "source/objects/AttachedText.h"
#include "source/objects/CheckboxThingie.h"
#include "source/options/GameplayOption.h"
#include "source/options/OptionSounds.h"
#include "source/screens/ScreenDirectory.h"

namespace {

constexpr double kChangersHoldDelay = 0.5;

bool changers_isTrue(const Dynamic& v) { return v.isBool() && v.boolValue(); }

// A number of the row (step, bound): none when absent or not a number.
std::optional<double> changers_number(const Dynamic& v) {
  // Infinities and NaN count as absent too: a NaN passes both comparisons in changers_bounded and
  // would end up in the settings.
  if (!v.isNumber() || !std::isfinite(v.asNumber())) return std::nullopt;
  return v.asNumber();
}

// `value` within the row's bounds; a bound that is absent does not apply.
double changers_bounded(const GameplayOption& option, double value) {
  if (std::optional<double> min = changers_number(option.minValue); min && value < *min) return *min;
  if (std::optional<double> max = changers_number(option.maxValue); max && value > *max) return *max;
  return value;
}

// The value stored for `value` on a row of `type`: whole numbers for "int",
// `decimals` places otherwise (halves upwards).
Dynamic changers_rounded(const GameplayOption& option, const std::string& type, double value) {
  if (type == "int") return Dynamic(static_cast<int32_t>(std::floor(value + 0.5)));
  // With one decimal the scale is 10, so 1.26 becomes floor(13.1) / 10 = 1.3. This also removes
  // the drift that repeated steps of 0.1 build up.
  const double scale = std::pow(10.0, std::clamp(option.decimals, 0, 15));
  return Dynamic(std::floor(value * scale + 0.5) / scale);
}

void changers_replaceAll(std::string& text, const std::string& what, const std::string& with) {
  // The search resumes behind the inserted text, so a replacement that itself contains the
  // placeholder cannot keep the loop going.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// A value as its row shows it: percentages in hundredths, through the row's
// template.
std::string changers_shown(GameplayOption& option, Dynamic value) {
  // Only the local copy is multiplied: a stored 0.35 reads as 35 while the map keeps 0.35.
  if (option.get_type() == "percent" && value.isNumber())
    value = value.isInt() ? Dynamic(value.intValue() * 100) : Dynamic(value.asNumber() * 100);
  std::string text = option.displayFormat;
  changers_replaceAll(text, "%v", GameplayOption::valueText(value));
  changers_replaceAll(text, "%d", GameplayOption::valueText(option.defaultValue));
  return text;
}

// The rows' letters are drawn at 0.8 of full size, smaller where the widest
// row (its label and the longest value it can show, beside it; or its check
// box before it) would run off the right of the screen from where the
// selected row rests.
constexpr double kRowTextSize = 0.8;
// The 120 repeats the xAdd given to the labels, and kBoxRoom the 80 added to it for check box
// rows. Change them together, or the widths measured below no longer describe the rows on screen.
constexpr double kRestingX = 90 + 120;
constexpr double kBoxRoom = 80;
constexpr double kValueGap = 80;
constexpr double kRightMargin = 30;

// Finds one size for the whole list, so a single long row shrinks them all. Texts are measured at
// 0.8 with temporary letters. On a screen 1280 wide a value row has 1280 - 30 - 210 = 1040 of
// room; a row measuring 1300 gives 0.8 * 1040 / 1300 = 0.64.
double changers_rowTextSize(std::vector<Ref<GameplayOption>>& options) {
  auto widthOf = [](const std::string& text) {
    Ref<Alphabet> probe = make<Alphabet>(0, 0, text, true, false, 0.05, kRowTextSize);
    const double width = probe->get_width();
    probe->destroy();
    return width;
  };
  double size = kRowTextSize;
  for (const Ref<GameplayOption>& row : options) {
    GameplayOption& option = *row;
    double start = kRestingX, width = widthOf(option.name);
    if (option.get_type() == "bool") {
      start += kBoxRoom;
    } else {
      std::vector<std::string> values;
      if (option.options) {
        for (const std::string& choice : *option.options) values.push_back(changers_shown(option, Dynamic(choice)));
      } else {
        // The bounds and the current value stand for the longest text of a number row; an absent
        // bound is null and drops out.
        for (const Dynamic& bound : {option.minValue, option.maxValue, option.getValue()})
          if (bound.isNumber()) values.push_back(changers_shown(option, bound));
      }
      double widest = 0;
      for (const std::string& value : values) widest = std::max(widest, widthOf(value));
      width += kValueGap + widest;
    }
    const double room = FlxG::width - kRightMargin - start;
    if (width > room && width > 0) size = std::min(size, kRowTextSize * room / width);
  }
  return size;
}

}  // namespace

void GameplayChangersSubstate::initClass() {
  ScreenDirectory::setOverlay(OverlayId::GameplayChangers,
                              [] { return Ref<FlxSubState>(make<GameplayChangersSubstate>()); });
}

void GameplayChangersSubstate::shutdownClass() { ScreenDirectory::setOverlay(OverlayId::GameplayChangers, nullptr); }

GameplayChangersSubstate::GameplayChangersSubstate() {
  auto bg = make<FlxSprite>();
  bg->makeGraphic(FlxG::width, FlxG::height, 0xFF000000u);
  bg->set_alpha(0.6);
  add(bg);

  grpOptions = make<FlxTypedGroup<Alphabet>>();
  add(grpOptions);
  grpTexts = make<FlxTypedGroup<AttachedText>>();
  add(grpTexts);
  checkboxGroup = make<FlxTypedGroup<CheckboxThingie>>();
  add(checkboxGroup);

  getOptions();
  const double textSize = changers_rowTextSize(optionsArray);

  for (size_t i = 0; i < optionsArray.size(); ++i) {
    GameplayOption& option = *optionsArray[i];
    const int32_t row = static_cast<int32_t>(i);
    auto label = make<Alphabet>(0, 70.0 * row, option.name, true, false, 0.05, textSize);
    label->isMenuItem = true;
    label->set_x(label->get_x() + 300);
    label->xAdd = 120;
    label->targetY = row;
    grpOptions->add(label);

    if (option.get_type() == "bool") {
      auto box = make<CheckboxThingie>(label->get_x() - 105, label->get_y(), changers_isTrue(option.getValue()));
      box->sprTracker = label;
      box->offsetY = -60;
      // The ID is the row's index in optionsArray, by which reloadCheckboxes finds the value this
      // box shows.
      box->ID = row;
      checkboxGroup->add(box);
      label->xAdd += 80;
    } else {
      auto text = make<AttachedText>(GameplayOption::valueText(option.getValue()), label->get_width() + kValueGap, 0,
                                     true, textSize);
      text->sprTracker = label;
      text->copyAlpha = true;
      text->ID = row;
      grpTexts->add(text);
      option.setChild(text);
    }
    updateTextFrom(option);
  }
  // A change of 0 stays on the first row but sets curOption, without which update() has no row to
  // edit.
  changeSelection(0);
  reloadCheckboxes();
}

GameplayChangersSubstate::~GameplayChangersSubstate() = default;

void GameplayChangersSubstate::getOptions() {
  // Built first because its stored value decides the format and bound of the scroll speed row. The
  // labels of both rows are also lookup keys in changeValue, fitScrollSpeed and resetAll, so
  // renaming one means changing it there too.
  auto scrollType = make<GameplayOption>("Scroll Type", "scrolltype", std::string("string"),
                                         Dynamic(std::string("multiplicative")),
                                         std::vector<std::string>{"multiplicative", "constant"});
  optionsArray.push_back(scrollType);

  auto scrollSpeed = make<GameplayOption>("Scroll Speed", "scrollspeed", std::string("float"), Dynamic(1));
  scrollSpeed->scrollSpeed = 1.5;
  scrollSpeed->minValue = Dynamic(0.5);
  scrollSpeed->changeValue = Dynamic(0.1);
  const bool constant = scrollType->getValue().isString() && scrollType->getValue().asString() == "constant";
  scrollSpeed->displayFormat = constant ? "%v" : "%vX";
  // fitScrollSpeed repeats these formats and bounds for a type changed while the overlay is open;
  // keep the two in step.
  scrollSpeed->maxValue = Dynamic(constant ? 6 : 3);
  optionsArray.push_back(scrollSpeed);

  // The rows differ only in label, key and lower bound: the gain can go down to 0, the loss only
  // to 0.5.
  for (const auto& [label, key, min] : {std::tuple{"Health Gain Multiplier", "healthgain", Dynamic(0)},
                                        std::tuple{"Health Loss Multiplier", "healthloss", Dynamic(0.5)}}) {
    auto health = make<GameplayOption>(label, key, std::string("float"), Dynamic(1));
    health->scrollSpeed = 2.5;
    health->minValue = min;
    health->maxValue = Dynamic(5);
    health->changeValue = Dynamic(0.1);
    health->displayFormat = "%vX";
    optionsArray.push_back(health);
  }

  optionsArray.push_back(make<GameplayOption>("Instakill on Miss", "instakill", std::string("bool"), Dynamic(false)));
  optionsArray.push_back(make<GameplayOption>("Practice Mode", "practice", std::string("bool"), Dynamic(false)));
  optionsArray.push_back(make<GameplayOption>("Botplay", "botplay", std::string("bool"), Dynamic(false)));
}

void GameplayChangersSubstate::changeSelection(int32_t change) {
  const int32_t count = static_cast<int32_t>(optionsArray.size());
  if (count == 0) return;
  curSelected += change;
  // Wraps at both ends: with seven rows, -1 becomes 6 and 7 becomes 0.
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;
  for (int32_t i = 0; i < grpOptions->length; ++i) {
    Alphabet* label = grpOptions->member(i);
    if (!label) continue;
    label->targetY = i - curSelected;
    label->set_alpha(label->targetY == 0 ? 1 : 0.6);
  }
  for (int32_t i = 0; i < grpTexts->length; ++i)
    if (AttachedText* text = grpTexts->member(i)) text->set_alpha(text->ID == curSelected ? 1 : 0.6);
  curOption = optionsArray[static_cast<size_t>(curSelected)];
  playMenuSound("scrollMenu");
}

void GameplayChangersSubstate::clearHold() {
  // The first press has already made its sound; another marks the release only when the hold
  // outlasted the delay.
  if (holdTime > kChangersHoldDelay) playMenuSound("scrollMenu");
  holdTime = 0;
}

GameplayOption* GameplayChangersSubstate::getOptionByName(const std::string& name) const {
  for (const Ref<GameplayOption>& option : optionsArray)
    if (option->name == name) return option.get();
  return nullptr;
}

void GameplayChangersSubstate::reloadCheckboxes() {
  for (int32_t i = 0; i < checkboxGroup->length; ++i) {
    CheckboxThingie* box = checkboxGroup->member(i);
    if (!box || box->ID < 0 || static_cast<size_t>(box->ID) >= optionsArray.size()) continue;
    box->set_daValue(changers_isTrue(optionsArray[static_cast<size_t>(box->ID)]->getValue()));
  }
}

void GameplayChangersSubstate::updateTextFrom(GameplayOption& option) {
  option.set_text(Dynamic(changers_shown(option, option.getValue())));
}

void GameplayChangersSubstate::fitScrollSpeed(const std::string& scrollType) {
  GameplayOption* speed = getOptionByName("Scroll Speed");
  if (!speed) return;
  if (scrollType == "constant") {
    speed->displayFormat = "%v";
    speed->maxValue = Dynamic(6);
  } else {
    speed->displayFormat = "%vX";
    speed->maxValue = Dynamic(3);
    const Dynamic v = speed->getValue();
    // Only this branch can lower the bound, so only it has to pull the value down: 4.5 chosen
    // under the constant type becomes 3. Going the other way, what fitted under 3 also fits under
    // 6.
    if (v.isNumber() && v.asNumber() > 3) speed->setValue(Dynamic(3));
  }
  updateTextFrom(*speed);
}

// Called on each update while left or right is down. Lists of choices react to fresh presses
// alone, so holdTime does not grow for them.
void GameplayChangersSubstate::changeValue(GameplayOption& option, double elapsed) {
  Controls& controls = get_controls();
  const std::string type = option.get_type();
  const bool pressed = controls.get_UI_LEFT_P() || controls.get_UI_RIGHT_P();
  if (holdTime > kChangersHoldDelay || pressed) {
    if (pressed) {
      if (type == "string") {
        const int32_t count = option.options ? static_cast<int32_t>(option.options->size()) : 0;
        if (count > 0) {
          // After resetAll the index can be -1, when the default is not among the choices; right
          // then leads to 0 and left to the last choice.
          int32_t index = option.curOption + (controls.get_UI_LEFT_P() ? -1 : 1);
          if (index < 0) index = count - 1;
          if (index >= count) index = 0;
          option.curOption = index;
          const std::string& choice = (*option.options)[static_cast<size_t>(index)];
          option.setValue(Dynamic(choice));
          if (option.name == "Scroll Type") fitScrollSpeed(choice);
        }
      } else {
        const double step = changers_number(option.changeValue).value_or(0);
        const double current = changers_number(option.getValue()).value_or(0);
        // Steps from the stored value and leaves the result, bounded but not yet rounded, in
        // holdValue for a hold to continue from.
        holdValue = changers_bounded(option, current + (controls.get_UI_LEFT() ? -step : step));
        option.setValue(changers_rounded(option, type, holdValue));
      }
      updateTextFrom(option);
      option.change();
      playMenuSound("scrollMenu");
    } else if (type != "string") {
      // Progress gathers in holdValue, not in the rounded stored value. At 60 updates a second a
      // speed of 1.5 adds 0.025 each time; 1.025 rounds back to 1 at one decimal, so adding to the
      // stored value would never move it.
      holdValue = changers_bounded(option, holdValue + option.scrollSpeed * elapsed * (controls.get_UI_LEFT() ? -1 : 1));
      option.setValue(changers_rounded(option, type, holdValue));
      updateTextFrom(option);
      option.change();
    }
  }
  if (type != "string") holdTime += elapsed;
}

void GameplayChangersSubstate::resetAll() {
  for (const Ref<GameplayOption>& option : optionsArray) {
    option->setValue(option->defaultValue);
    if (option->get_type() != "bool") {
      if (option->get_type() == "string") {
        // The index has to go back along with the value, or the next left or right would step from
        // the old choice.
        const std::string value = GameplayOption::valueText(option->defaultValue);
        auto found = option->options ? std::find(option->options->begin(), option->options->end(), value)
                                     : std::vector<std::string>::iterator();
        option->curOption =
            option->options && found != option->options->end() ? static_cast<int32_t>(found - option->options->begin())
                                                                : -1;
      }
      updateTextFrom(*option);
    }
    // setValue touches only the stored number; the row's format and upper bound may still be those
    // of the constant type, so they are set separately.
    if (option->name == "Scroll Speed") fitScrollSpeed(std::string());
    option->change();
  }
  playMenuSound("cancelMenu");
  reloadCheckboxes();
}

void GameplayChangersSubstate::update(double elapsed) {
  Controls& controls = get_controls();
  if (controls.get_UI_UP_P()) changeSelection(-1);
  if (controls.get_UI_DOWN_P()) changeSelection(1);

  if (controls.get_BACK()) {
    close();
    ClientPrefs::saveSettings();
    playMenuSound("cancelMenu");
  }

  // nextAccept starts at 5 and drops by one per update, so accept, left, right and reset do
  // nothing during the first five updates. Moving the selection and going back work from the
  // start.
  if (nextAccept <= 0 && curOption) {
    GameplayOption& option = *curOption;
    if (option.get_type() == "bool") {
      if (controls.get_ACCEPT()) {
        playMenuSound("scrollMenu");
        option.setValue(Dynamic(!changers_isTrue(option.getValue())));
        option.change();
        reloadCheckboxes();
      }
    } else if (controls.get_UI_LEFT() || controls.get_UI_RIGHT()) {
      changeValue(option, elapsed);
    } else if (controls.get_UI_LEFT_R() || controls.get_UI_RIGHT_R()) {
      clearHold();
    }
    if (controls.get_RESET()) resetAll();
  }

  if (nextAccept > 0) --nextAccept;
  MusicBeatSubstate::update(elapsed);
}

void GameplayChangersSubstate::destroy() {
  // The options let go of their value texts before the base class tears the page down, so an
  // option still referenced elsewhere holds no destroyed text.
  for (const Ref<GameplayOption>& option : optionsArray) option->child = nullptr;
  optionsArray.clear();
  curOption = nullptr;
  MusicBeatSubstate::destroy();
}

BT_REFLECT(GameplayChangersSubstate, "GameplayChangersSubstate") {
  c.ctor<>();
  c.field("curOption", &GameplayChangersSubstate::curOption);
  c.field("curSelected", &GameplayChangersSubstate::curSelected);
  c.field("optionsArray", &GameplayChangersSubstate::optionsArray);
  c.field("grpOptions", &GameplayChangersSubstate::grpOptions);
  c.field("checkboxGroup", &GameplayChangersSubstate::checkboxGroup);
  c.field("grpTexts", &GameplayChangersSubstate::grpTexts);
  c.field("nextAccept", &GameplayChangersSubstate::nextAccept);
  c.field("holdTime", &GameplayChangersSubstate::holdTime);
  c.field("holdValue", &GameplayChangersSubstate::holdValue);
  c.method("getOptions", &GameplayChangersSubstate::getOptions);
  c.method("changeSelection", &GameplayChangersSubstate::changeSelection, defaults(int32_t(0)));
  c.method("clearHold", &GameplayChangersSubstate::clearHold);
  c.method("reloadCheckboxes", &GameplayChangersSubstate::reloadCheckboxes);
}
