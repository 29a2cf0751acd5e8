#pragma once
// The game's twelve named controls as one action set per player: four menu
// directions, four note directions, accept, back, pause and reset. Each
// direction has three digital actions (held, just pressed, just released),
// the other four one action (just pressed), 28 in all, made once by the
// constructor and never replaced; `byName` holds exactly these 28.
//
// Keys and gamepad buttons are inputs of those actions. Every binding goes
// through `forEachBound`, the one table that ties a control to its actions
// and to the input state each action's inputs are made with.
//
// An action evaluates its inputs at most once per engine update step and
// answers every further check in that step from the stored result, so the
// accessors cost one input walk per step however often screens ask them.
// A set also evaluates, at the end of each update step, the actions nobody
// asked in it: a gamepad input keeps its own pressed/released edge, and an
// action left unasked while a button went down would otherwise report that
// press as "just pressed" whenever a later screen first asks (the pause
// menu's accept answering the very pause button that opened it).
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/actions/FlxActionDigital.h"
#include "engine/input/actions/FlxActionSet.h"
#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class FlxActionInput;

// The twelve game controls, in declaration order (the index is the value).
enum class Control : int32_t {
  UI_UP,
  UI_LEFT,
  UI_RIGHT,
  UI_DOWN,
  NOTE_UP,
  NOTE_LEFT,
  NOTE_RIGHT,
  NOTE_DOWN,
  RESET,
  ACCEPT,
  BACK,
  PAUSE,
};
BT_ENUM(Control);

// Which keys a set's keyboard bindings come from: the user's key-bind lists
// (`Solo`), one of the two fixed halves of a shared keyboard (`Duo`, its
// flag choosing the half), no keys (`None`), or a mix of several (`Custom`).
// By name it is the enumeration "KeyboardScheme" (Solo, Duo(flag), None,
// Custom).
struct KeyboardScheme {
  enum class Kind : int32_t { Solo = 0, Duo = 1, None = 2, Custom = 3 };
  Kind kind = Kind::None;
  // Duo's flag: true for the W/A/S/D half, false for the arrow-key half.
  bool duoFirst = false;

  static KeyboardScheme solo() { return {Kind::Solo, false}; }
  static KeyboardScheme duo(bool first) { return {Kind::Duo, first}; }
  static KeyboardScheme none() { return {Kind::None, false}; }
  static KeyboardScheme custom() { return {Kind::Custom, false}; }
  bool operator==(const KeyboardScheme&) const = default;

  Dynamic toDynamic() const;
  // False for anything but a KeyboardScheme value (a Duo without its flag too).
  static bool fromDynamic(const Dynamic& d, KeyboardScheme& out);
};
BT_ENUM(KeyboardScheme::Kind);

// An input device of a control set: the keyboard, or one gamepad by id
// (-1 every gamepad, -2 the first active one). By name the enumeration
// "Device" (Keys, Gamepad(id)).
struct Device {
  enum class Kind : int32_t { Keys = 0, Gamepad = 1 };
  Kind kind = Kind::Keys;
  int32_t id = 0;

  static Device keys() { return {Kind::Keys, 0}; }
  static Device gamepad(int32_t id) { return {Kind::Gamepad, id}; }
  bool operator==(const Device&) const = default;

  Dynamic toDynamic() const;
  static bool fromDynamic(const Dynamic& d, Device& out);
};
BT_ENUM(Device::Kind);

class Controls : public FlxActionSet {
  BT_CLASS(Controls, FlxActionSet)

 public:
  // A set's binding visitor: an action of a control and the input state its
  // inputs are made with (pressed 1, just pressed 2, just released -1).
  using BoundFn = std::function<void(FlxActionDigital& action, int32_t state)>;

  // The 28 actions with no inputs, then the scheme's keys (added to none).
  explicit Controls(std::string name, KeyboardScheme scheme = KeyboardScheme::none());
  ~Controls() override;

  Ref<FlxActionDigital> _ui_up, _ui_left, _ui_right, _ui_down;
  Ref<FlxActionDigital> _ui_upP, _ui_leftP, _ui_rightP, _ui_downP;
  Ref<FlxActionDigital> _ui_upR, _ui_leftR, _ui_rightR, _ui_downR;
  Ref<FlxActionDigital> _note_up, _note_left, _note_right, _note_down;
  Ref<FlxActionDigital> _note_upP, _note_leftP, _note_rightP, _note_downP;
  Ref<FlxActionDigital> _note_upR, _note_leftR, _note_rightR, _note_downR;
  Ref<FlxActionDigital> _accept, _back, _pause, _reset;
  // Every action under its name ("ui_up", "note_left-press", "accept").
  std::map<std::string, Ref<FlxActionDigital>, std::less<>> byName;
  // The gamepads bound to this set, in order of binding.
  std::vector<int32_t> gamepadsAdded;
  KeyboardScheme keyboardScheme;

  // ---- the answers (held; _P just pressed; _R just released)
  bool get_UI_UP() { return _ui_up->check(); }
  bool get_UI_LEFT() { return _ui_left->check(); }
  bool get_UI_RIGHT() { return _ui_right->check(); }
  bool get_UI_DOWN() { return _ui_down->check(); }
  bool get_UI_UP_P() { return _ui_upP->check(); }
  bool get_UI_LEFT_P() { return _ui_leftP->check(); }
  bool get_UI_RIGHT_P() { return _ui_rightP->check(); }
  bool get_UI_DOWN_P() { return _ui_downP->check(); }
  bool get_UI_UP_R() { return _ui_upR->check(); }
  bool get_UI_LEFT_R() { return _ui_leftR->check(); }
  bool get_UI_RIGHT_R() { return _ui_rightR->check(); }
  bool get_UI_DOWN_R() { return _ui_downR->check(); }
  bool get_NOTE_UP() { return _note_up->check(); }
  bool get_NOTE_LEFT() { return _note_left->check(); }
  bool get_NOTE_RIGHT() { return _note_right->check(); }
  bool get_NOTE_DOWN() { return _note_down->check(); }
  bool get_NOTE_UP_P() { return _note_upP->check(); }
  bool get_NOTE_LEFT_P() { return _note_leftP->check(); }
  bool get_NOTE_RIGHT_P() { return _note_rightP->check(); }
  bool get_NOTE_DOWN_P() { return _note_downP->check(); }
  bool get_NOTE_UP_R() { return _note_upR->check(); }
  bool get_NOTE_LEFT_R() { return _note_leftR->check(); }
  bool get_NOTE_RIGHT_R() { return _note_rightR->check(); }
  bool get_NOTE_DOWN_R() { return _note_downR->check(); }
  bool get_ACCEPT() { return _accept->check(); }
  bool get_BACK() { return _back->check(); }
  bool get_PAUSE() { return _pause->check(); }
  bool get_RESET() { return _reset->check(); }

  // The base set's update (every action's check while active).
  void update() override;

  // The answer of the action of that name; false for a name of no action.
  bool checkByName(std::string_view name);
  // The held action of a direction, the single action of the other four.
  FlxActionDigital& getActionFromControl(Control control);
  // Calls `fn` for each action of the control with its input state: for a
  // direction held (1), then press (2), then release (-1); for the other
  // four their action with just pressed (2). An empty `fn` raises an Error.
  void forEachBound(Control control, const BoundFn& fn);

  // A keyboard input per key (in order, duplicates kept; -1 skipped).
  static void addKeys(FlxActionDigital& action, std::span<const int32_t> keys, int32_t state);
  // Unlists (without destroying) every keyboard input of a listed key.
  static void removeKeys(FlxActionDigital& action, std::span<const int32_t> keys);
  // A gamepad input of gamepad `id` (or any input of a gamepad for -1).
  static bool isGamepad(const FlxActionInput& input, int32_t id);
  static bool isDevice(const FlxActionInput& input, const Device& device);
  // Registers an engine action manager with `FlxG.inputs` (which keeps one
  // per class). Control sets are never added to it.
  static void init();

  // ---- keyboard bindings
  // With `reset` the keyboard inputs become exactly the scheme's; without
  // it the scheme's keys are added to those the set has. Gamepad inputs stay.
  void setKeyboardScheme(KeyboardScheme scheme, bool reset = true);
  void bindKeys(Control control, std::span<const int32_t> keys);
  void unbindKeys(Control control, std::span<const int32_t> keys);
  void removeKeyboard();

  // ---- gamepad bindings
  // Records the id, then binds each control's buttons for that gamepad.
  void addGamepad(int32_t id, const std::map<Control, std::vector<int32_t>>& buttons);
  void addGamepadLiteral(int32_t id, const std::map<Control, std::vector<int32_t>>& buttons) {
    addGamepad(id, buttons);
  }
  // Records the id and binds the default buttons of every control.
  void addDefaultGamepad(int32_t id);
  void bindButtons(Control control, int32_t id, std::span<const int32_t> buttons);
  void unbindButtons(Control control, int32_t id, std::span<const int32_t> buttons);
  static void addButtons(FlxActionDigital& action, std::span<const int32_t> buttons, int32_t state, int32_t id);
  static void removeButtons(FlxActionDigital& action, int32_t id, std::span<const int32_t> buttons);
  // Unlists every input of gamepad `id` (every gamepad for -1) from all 28
  // actions, and the id from `gamepadsAdded` (all of them for -1): a
  // gamepad with no inputs left is no longer bound to the set.
  void removeGamepad(int32_t id = -1);
  // Appends to `list` the input ids of the control's held action, in the
  // order added: key codes of keyboard inputs for `Keys`, button ids of the
  // gamepad inputs made for that gamepad id for `Gamepad`.
  std::vector<int32_t>& getInputsFor(Control control, const Device& device, std::vector<int32_t>& list);
  std::vector<int32_t> getInputsFor(Control control, const Device& device);
  // "[KEY]" or "(BUTTON)" for the action's first input; "---" stands in a
  // bracket for a code the name tables lack; "" for an action without
  // inputs. An input of another device raises "unhandled device: NAME".
  static std::string getDialogueName(FlxActionDigital& action);
  // The same for the control named by the token in any letter case; a
  // token naming no control raises an Error.
  std::string getDialogueNameFromToken(std::string_view token);

  // ---- across devices
  // None changes nothing; into None it becomes the argument, else Custom.
  void mergeKeyboardScheme(KeyboardScheme scheme);
  // Adds the other set's inputs (of `device` only, when given) to the
  // actions of the same names; an input the action holds is not added twice.
  void copyFrom(Controls& other, std::optional<Device> device = std::nullopt);
  void copyTo(Controls& other, std::optional<Device> device = std::nullopt) { other.copyFrom(*this, device); }
  // Removes `toRemove`, then adds `toAdd` (keys, or buttons of the gamepad);
  // nothing when both are absent or equal.
  void replaceBinding(Control control, const Device& device, std::optional<int32_t> toAdd = std::nullopt,
                      std::optional<int32_t> toRemove = std::nullopt);
  // The keyboard: scheme None with the reset; a gamepad: removeGamepad(id).
  void removeDevice(const Device& device);

  // The control named exactly so ("UI_UP"), or none.
  static std::optional<Control> controlNamed(std::string_view name);

 private:
  // Evaluates the actions nobody asked in the update step that just ended.
  void onStepEnded();
};
