#pragma once
// The engine's clickable sprite: it shows one of three status frames
// (NORMAL, HIGHLIGHT, PRESSED), is operated by the mouse and by touches,
// draws a label sprite over itself and fires four events (down, up, over,
// out), each with an optional callback and sound. It also answers `IFlxInput`
// from its own press record `input`, so code can ask a button whether it was
// just pressed as it asks a key.
//
// Rules the status machine keeps, whatever the cameras and pointers:
// - at most one of down/over fires per update: of all the inputs found over
//   the button (every camera, every listed mouse button, every touch, the
//   touches checked even when the mouse is over; a lifted finger that waits
//   in the touch list does not count) the strongest transition wins (a
//   fresh press, then a press swiped onto the button, then a hover);
// - a click (`onUp`) needs a press that started on the button
//   (`currentInput`) and a release over it; a press swiped onto the button,
//   or one abandoned by leaving the button or moving too far, ends with
//   `onOut` instead; every `onDown` is answered by exactly one `onUp` or
//   `onOut` (a second pointer pressing a pressed button takes the press
//   over without a second `onDown`);
// - the stage's "mouseUp" listener completes a left-button click between
//   updates; it is held weakly and removed by `destroy`;
// - a callback may destroy the button: nothing after it reads the button's
//   released parts, and the button stays allocated until its update returns.
//
// By default a button is fixed on the screen (scroll factor (0, 0)); the
// label shares the button's scroll-factor point.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/input/FlxInput.h"
#include "engine/input/IFlxInput.h"

class FlxAtlas;
class FlxButtonEvent;
class FlxCamera;
class FlxPointer;
namespace platform {
class Event;
class Stage;
}  // namespace platform

class FlxTypedButton : public FlxSprite, public IFlxInput {
  BT_CLASS(FlxTypedButton, FlxSprite)

 public:
  // The statuses (also published on FlxButton); not the input states.
  static constexpr int32_t NORMAL = 0;
  static constexpr int32_t HIGHLIGHT = 1;
  static constexpr int32_t PRESSED = 2;
  // Three 80 × 20 frames stacked: normal, highlight, pressed.
  static constexpr const char* DEFAULT_GRAPHIC = "engine/images/ui/button.png";

  using Callback = std::function<void()>;

  // A button at (x, y) showing the default graphic; `onClick` becomes the
  // callback of `onUp`. (A subclass with another default graphic loads it
  // in its own constructor; loading replaces the frames.)
  explicit FlxTypedButton(double x = 0, double y = 0, Callback onClick = nullptr);
  ~FlxTypedButton() override;

  Ref<FlxSprite> get_label() const { return label_; }
  // Label position relative to the button, per status (pooled points).
  std::vector<Ref<FlxPoint>> labelOffsets;
  // Factor of the button's alpha giving the label's alpha, per status.
  std::vector<double> labelAlphas{0.8, 1.0, 0.5};
  std::vector<std::string> statusAnimations{"normal", "highlight", "pressed"};
  bool allowSwiping = true;
  // -1 left, -2 middle, -3 right; other ids are skipped.
  std::vector<int32_t> mouseButtons{-1};
  // Screen pixels a press may travel before it is abandoned (infinite: any).
  double maxInputMovement;
  int32_t get_status() const { return status_; }
  Ref<FlxButtonEvent> onUp;
  Ref<FlxButtonEvent> onDown;
  Ref<FlxButtonEvent> onOver;
  Ref<FlxButtonEvent> onOut;
  Ref<FlxSprite> _spriteLabel;
  Ref<FlxInput> input;
  int32_t lastStatus = -1;

  // The pointer input (a mouse button or a touch) whose press on the button
  // started the current press; null when there is none or it is gone.
  IFlxInput* get_currentInput() const;
  // Accepts a mouse button or a touch (any other object, or null, clears).
  void set_currentInput(Object* input);

  // Engine life cycle.
  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  double set_x(double value) override;
  double set_y(double value) override;
  void graphicLoaded() override;
  double set_alpha(double value) override;

  // Virtual operations added here, in slot order.
  virtual void loadDefaultGraphic();
  virtual void updateStatusAnimation();
  virtual void updateButton();
  virtual void onUpHandler();
  virtual void onDownHandler();
  virtual void onOverHandler();
  virtual void onOutHandler();

  void setupAnimation(const std::string& animationName, int32_t frameIndex);
  bool checkMouseOverlap();
  bool checkTouchOverlap();
  bool checkInput(FlxPointer* pointer, IFlxInput* pointerInput, const Ref<FlxPoint>& justPressedPosition,
                  FlxCamera* camera);
  // Outside an update step the transition happens at once; within one it is
  // kept until every input has been checked (see the rules above).
  void updateStatus(IFlxInput* pointerInput);
  // The listener of the stage's "mouseUp" (the event is not read).
  void onUpEventListener(platform::Event& event);
  Ref<FlxSprite> set_label(Ref<FlxSprite> value);
  int32_t set_status(int32_t value);
  void updateLabelPosition();
  void updateLabelAlpha();
  // Moves the button's graphic, and its label's, into the atlas; false when
  // the atlas cannot take one (what moved stays moved) or the button's
  // frames are not tile frames.
  bool stampOnAtlas(FlxAtlas* atlas);

  bool get_justReleased() const override { return input && input->get_justReleased(); }
  bool get_released() const override { return input && input->get_released(); }
  bool get_pressed() const override { return input && input->get_pressed(); }
  bool get_justPressed() const override { return input && input->get_justPressed(); }

 private:
  // The transition `updateStatus` chose in this update, strongest last.
  enum class Pending { None, Over, Swipe, Down };
  Pending _pending = Pending::None;
  Weak<Object> _pendingInput;
  Weak<Object> _currentInput;
  // Within `updateButton`: transitions are collected, not applied.
  bool _collecting = false;
  // Some input found over the button in this update is held down.
  bool _overPressed = false;
  bool _destroyed = false;
  Weak<platform::Stage> _stage;

  // Whether the pointer lies over the button in the camera's view.
  bool pointerOver(FlxPointer& pointer, FlxCamera* camera);
  void applyTransition(Pending transition, Object* pointerInput);
  // Whether the left mouse button is the press's input and the mouse, where
  // the platform last saw it, is over the button.
  bool leftMouseOverNow();
  void listenForMouseUp(bool add);

 protected:
  // Written by the class's and its subclasses' own code and by the plain
  // by-name store; every other write goes through the setter (a label
  // shares the button's scroll factor, a status sets the label's alpha).
  Ref<FlxSprite> label_;
  int32_t status_ = NORMAL;
};
