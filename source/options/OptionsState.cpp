/*
 * Shows the entries as a centred column, moves a selection through it and opens the page belonging
 * to the chosen label. `create` builds the labels and both arrows before its first
 * `changeSelection`, which needs them all to place the arrows. `update` turns key presses into
 * selection moves, a return to the main menu or a call to `openSelectedSubstate`. Entries are
 * matched by their text, so a renamed entry must be changed both in `options` and in that method.
 */
#include "source/options/OptionsState.h"

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/input/Controls.h"
#include "source/objects/Alphabet.h"
#include "source/options/BaseOptionsMenu.h"
#include "source/options/ControlsSubState.h"
#include "source/options/GameplaySettingsSubState.h"
#include "source/options/GraphicsSettingsSubState.h"
#include "source/options/NoteOffsetState.h"
#include "source/options/NotesSubState.h"
#include "source/options/OptionSounds.h"
#include "source/options/VisualsUISubState.h"
#include "source/play/LoadingState.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/ScreenDirectory.h"

// Shared by all instances and left alone by `destroy`, which is how the selection outlives the
// screen.
int32_t OptionsState::curSelected = 0;

namespace {

constexpr double kEntrySpacing = 100;
// The left gap runs from the label's left edge to the arrow's own left edge, so it has to cover
// the arrow's width as well. The right gap starts at the label's right edge and is only the space
// between.
constexpr double kLeftArrowGap = 63, kRightArrowGap = 15;
// The widest label that leaves room for both arrows on the screen.
constexpr double kMaxEntryWidth = 1120;

}  // namespace

OptionsState::OptionsState(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {}

OptionsState::~OptionsState() = default;

void OptionsState::create() {
  DiscordClient::changePresence("Options Menu", std::nullopt);

  Ref<FlxSprite> bg = make<FlxSprite>();
  if (Ref<FlxGraphic> image = Paths::image("menuDesat")) bg->loadGraphic(image);
  bg->set_color(BaseOptionsMenu::kBackdropTint);
  bg->updateHitbox();
  bg->screenCenter();
  bg->set_antialiasing(ClientPrefs::globalAntialiasing);
  add(bg);

  grpOptions = make<FlxTypedGroup<Alphabet>>();
  add(grpOptions);
  const double half = static_cast<double>(options.size()) * 0.5;
  for (size_t i = 0; i < options.size(); ++i) {
    Ref<Alphabet> label = make<Alphabet>(0, 0, options[i], true, false);
    // A label that would not fit between the arrows on the screen is drawn
    // smaller, so that it shows whole.
    if (label->get_width() > kMaxEntryWidth) {
      // A label 1400 wide gets 1120 / 1400 = 0.8. It is built anew at that size, and the first one
      // is destroyed before it ever joins the group.
      const double size = kMaxEntryWidth / label->get_width();
      label->destroy();
      label = make<Alphabet>(0, 0, options[i], true, false, 0.05, size);
    }
    label->screenCenter();
    // Shifts the label from the centred position just set, so the centring must come first. With
    // six entries `half` is 3 and the shifts are -250, -150, -50, 50, 150 and 250, an even spread
    // about the middle.
    label->set_y(label->get_y() + (static_cast<double>(i) - half) * kEntrySpacing + 50);
    grpOptions->add(label);
  }

  selectorLeft = make<Alphabet>(0, 0, ">", true, false);
  add(selectorLeft);
  selectorRight = make<Alphabet>(0, 0, "<", true, false);
  add(selectorRight);

  // A move by 0 keeps the remembered entry but sets the opacities and places the arrows; it also
  // plays the scroll sound.
  changeSelection(0);
  ClientPrefs::saveSettings();
  MusicBeatState::create();
}

void OptionsState::changeSelection(int32_t change) {
  const auto count = static_cast<int32_t>(options.size());
  // Wraps at both ends: with six entries, 5 + 1 gives 0 and 0 - 1 gives 5. A longer step past an
  // end also lands on the opposite end, so 4 + 3 gives 0, not 1.
  curSelected += change;
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;

  for (int32_t k = 0; k < grpOptions->slotCount(); ++k) {
    Alphabet* label = grpOptions->member(k);
    // A group slot can be empty, so the slot number, not a count of labels, is compared with the
    // selection.
    if (!label) continue;
    // Distance from the selected row: 0 for the selected label, negative above it, positive below.
    label->targetY = k - curSelected;
    label->set_alpha(BaseOptionsMenu::kUnselectedAlpha);
    if (label->targetY == 0) {
      label->set_alpha(1);
      // The arrows hug the label's real width. A label at x 400 and 480 wide puts them at 337 and
      // 895.
      selectorLeft->setPosition(label->get_x() - kLeftArrowGap, label->get_y());
      selectorRight->setPosition(label->get_x() + label->get_width() + kRightArrowGap, label->get_y());
    }
  }
  playMenuSound("scrollMenu");
}

// The delay entry is a screen of its own, not an overlay, and goes through `LoadingState` with
// false so that the music is not stopped.
void OptionsState::openSelectedSubstate(const std::string& label) {
  if (label == "Note Colors") openSubState(make<NotesSubState>());
  else if (label == "Controls") openSubState(make<ControlsSubState>());
  else if (label == "Adjust Delay and Combo") LoadingState::loadAndSwitchState(make<NoteOffsetState>(), false);
  else if (label == "Graphics") openSubState(make<GraphicsSettingsSubState>());
  else if (label == "Visuals and UI") openSubState(make<VisualsUISubState>());
  else if (label == "Gameplay") openSubState(make<GameplaySettingsSubState>());
}

void OptionsState::update(double elapsed) {
  MusicBeatState::update(elapsed);
  Controls& controls = get_controls();
  // Up and down are tested separately, so pressing both in one frame cancels out.
  if (controls.get_UI_UP_P()) changeSelection(-1);
  if (controls.get_UI_DOWN_P()) changeSelection(1);
  if (controls.get_BACK()) {
    playMenuSound("cancelMenu");
    ScreenDirectory::switchTo(ScreenId::MainMenu);
  }
  // The range check covers an empty `options`, where a move up leaves the selection at -1.
  if (controls.get_ACCEPT() && curSelected >= 0 && static_cast<size_t>(curSelected) < options.size())
    openSelectedSubstate(options[static_cast<size_t>(curSelected)]);
}

void OptionsState::closeSubState() {
  MusicBeatState::closeSubState();
  ClientPrefs::saveSettings();
}

void OptionsState::destroy() {
  grpOptions = nullptr;
  selectorLeft = nullptr;
  selectorRight = nullptr;
  MusicBeatState::destroy();
}

// The directory holds a factory, so each visit gets a new menu while the selection stays in the
// static field.
void OptionsState::initClass() {
  curSelected = 0;
  ScreenDirectory::set(ScreenId::Options, [] { return Ref<FlxState>(make<OptionsState>()); });
}

void OptionsState::shutdownClass() {
  curSelected = 0;
  ScreenDirectory::set(ScreenId::Options, nullptr);
}

BT_REFLECT(OptionsState, "options.OptionsState") {
  c.field("options", &OptionsState::options);
  c.field("grpOptions", &OptionsState::grpOptions);
  c.field("selectorLeft", &OptionsState::selectorLeft);
  c.field("selectorRight", &OptionsState::selectorRight);
  c.staticField("curSelected", &OptionsState::curSelected);
  c.method("changeSelection", &OptionsState::changeSelection, defaults(0));
  c.method("openSelectedSubstate", &OptionsState::openSelectedSubstate);
}
