#pragma once
// Turns the stage's key events into one FlxInput per key code and answers
// keyboard questions: is a key down, did it just go down, is any key of a
// list in a state, which key went down first in this step.
//
// Events only press or release inputs; the input front end's `update` ages
// them once per update step, so a just state is seen by exactly one step
// (the first of several steps run in one frame). Queries never fail: a code
// without an input answers false, -1 or nothing. After `destroy` the manager
// holds no inputs and listens to no stage.
//
// Every press is seen by a step of its own. A press that cannot show yet (a
// key pressed again before any step saw its last press, or presses handed
// over by a screen that was covered while they were made) waits in a queue,
// and each later step shows the next one, in the order they were made; while
// presses wait, new ones join the queue behind them. A key let go while its
// press waits reads just released a step after that press shows. A press
// that no step has seen yet outlives a state switch: it was made for the
// screen that takes over.
//
// The manager listens to the stage of the program's root display object;
// while a game exists it follows the game onto whatever stage the game is
// added to.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/input/FlxInput.h"
#include "engine/input/IFlxInputManager.h"
#include "engine/input/keyboard/FlxKeyList.h"

class FlxGame;
namespace platform {
class KeyboardEvent;
class Stage;
}  // namespace platform

class FlxKeyManager : public IFlxInputManager {
  BT_CLASS(FlxKeyManager, IFlxInputManager)

 public:
  // The most presses that wait for a step at once; later ones are dropped
  // until the queue shrinks (far more than a player makes in a fade).
  static constexpr size_t kMaxWaitingPresses = 64;
  // Makes the list of one state bound to the manager.
  using KeyListMaker = std::function<Ref<FlxKeyList>(int32_t status, FlxKeyManager* manager)>;

  explicit FlxKeyManager(const KeyListMaker& createKeyList);
  ~FlxKeyManager() override;

  // While false, key events change no key (they are still resolved and
  // still subject to `preventDefaultKeys`).
  bool enabled = true;
  // Key codes whose events later stage listeners do not receive.
  std::vector<int32_t> preventDefaultKeys;
  Ref<FlxKeyList> pressed;
  Ref<FlxKeyList> justPressed;
  Ref<FlxKeyList> released;
  Ref<FlxKeyList> justReleased;
  // The inputs in creation order (the order of every scan), and by code.
  std::vector<Ref<FlxInput>> _keyListArray;
  std::unordered_map<int32_t, Ref<FlxInput>> _keyListMap;

  // Stage listeners.
  virtual void onKeyUp(platform::KeyboardEvent& event);
  virtual void onKeyDown(platform::KeyboardEvent& event);
  // The engine key code of an event (here: its key code).
  virtual int32_t resolveKeyCode(platform::KeyboardEvent& event);
  // Stops the event's propagation when the code's key is in
  // `preventDefaultKeys`.
  void handlePreventDefaultKeys(int32_t keyCode, platform::KeyboardEvent& event);

  // The input of a code, or null.
  FlxInput* getKey(int32_t code) const;
  // ANY and NONE ask the list of that state; other codes ask their input;
  // false for a code without an input or a state outside the four.
  bool checkStatus(int32_t code, int32_t state) const;
  // `hasState` of the code's input (false when there is none).
  bool checkStatusUnsafe(int32_t code, int32_t state) const;
  // Whether any code of the list passes `checkStatus`.
  bool checkKeyArrayState(std::span<const int32_t> codes, int32_t state) const;
  bool anyPressed(std::span<const int32_t> codes) const;
  bool anyJustPressed(std::span<const int32_t> codes) const;
  bool anyJustReleased(std::span<const int32_t> codes) const;
  bool anyPressed(std::initializer_list<int32_t> codes) const { return anyPressed(std::span(codes.begin(), codes.size())); }
  bool anyJustPressed(std::initializer_list<int32_t> codes) const {
    return anyJustPressed(std::span(codes.begin(), codes.size()));
  }
  bool anyJustReleased(std::initializer_list<int32_t> codes) const {
    return anyJustReleased(std::span(codes.begin(), codes.size()));
  }
  // The code of the first input (in scan order) that is pressed, just
  // pressed, just released; -1 when none is.
  int32_t firstPressed() const;
  int32_t firstJustPressed() const;
  int32_t firstJustReleased() const;
  // The inputs that are down, in scan order.
  std::vector<Ref<FlxInput>> getIsDown() const;
  // Whether the list holds the event's resolved code or ANY.
  bool inKeyArray(std::span<const int32_t> codes, platform::KeyboardEvent& event);
  // Presses (down) or releases the code's input, when there is one.
  void updateKeyStates(int32_t code, bool down);

  // Ages every input; once at the start of every update step.
  void update() override;
  // Releases every input (held keys read just released in the next step)
  // and drops every waiting press.
  void reset() override;
  // Releases every input whose press a step has seen; presses no step has
  // seen yet (made in the frame of the switch, or waiting) are kept.
  void onStateSwitch() override;
  // Presses made while nobody could take them, oldest first: each is shown
  // by a step of its own, ahead of every press waiting already.
  void handOverPresses(std::span<const int32_t> codes);
  // The codes of the presses the running step sees as just pressed, in the
  // order they were made.
  const std::vector<int32_t>& pressesThisStep() const { return shownThisStep_; }
  // Whether the key of that code is down on the keyboard now.
  bool isHeld(int32_t code) const;
  void onFocus() override {}
  void onFocusLost() override { reset(); }
  // Drops every input and stops listening.
  void destroy() override;

  // Moves the key listeners to `stage` (null: listens to none).
  void listenTo(platform::Stage* stage);

 protected:
  // Creates the input of a code (once per code).
  void addKey(int32_t code);

 private:
  int32_t firstWith(int32_t state) const;
  bool waiting(int32_t code) const;
  // Gives the presses a repeat hid back their just state.
  void unhide();
  Weak<platform::Stage> stage_;
  // Keys down on the keyboard, by the events (repeats and waiting presses
  // included).
  std::vector<int32_t> held_;
  // Presses made since the last step that moved their key at once, in order.
  std::vector<int32_t> arrived_;
  // Of those, the ones a repeat before the step turned to held.
  std::vector<int32_t> hidden_;
  // Presses waiting for a step of their own, oldest first.
  std::deque<int32_t> waiting_;
  std::vector<int32_t> shownThisStep_;
  // The game whose stage the manager follows.
  Weak<FlxGame> followed_;
};
