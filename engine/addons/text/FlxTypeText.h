#pragma once
// A text sprite that reveals a stored text one character (UTF-16 unit) at a
// time, as if typed, and can erase it again: a prefix that always shows, a
// blinking cursor, typing sounds (one of a list picked at random per step,
// or the built-in click), skip keys, a random rhythm, erasing by itself
// after a wait, and callbacks when typing completes and erasing ends.
//
//   auto t = make<FlxTypeText>(240, 500, 768, "Hello there", 32);
//   t->start(0.04, true);           // then t->update(elapsed) every frame
//
// Before typing, the spaces where the field wraps become line feeds, so a
// word never jumps to the next line while it is typed. Time moves only by
// `update(elapsed)`: at most one of typing, waiting and erasing runs.
// A delay of zero or less types (or erases) everything in the next update.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/FlxText.h"
#include "platform/Sound.h"
#include "runtime/ReflectDecl.h"

class FlxSound;

// The built-in key click: a platform sound over the embedded clip.
class TypeSound : public platform::Sound {
 public:
  static constexpr const char* resourceName = "__ASSET__:sound_engine_addons_text_TypeSound";
  // Loads the clip at once (a sound without data, with a diagnostic, when
  // the resource is missing).
  TypeSound();
};

class FlxTypeText : public FlxText {
  BT_CLASS(FlxTypeText, FlxText)

 public:
  using Callback = std::function<void()>;
  // The scratch text every update builds what to show in; shared.
  static std::string helperString;
  // Texts longer than this many units get their line feeds from one layout
  // (the spaces that end wrapped lines) instead of one trial layout per
  // space, whose cost grows with the square of the length.
  static constexpr int32_t kMeasuredBreaksLimit = 4096;

  FlxTypeText(double x, double y, int32_t width, const std::string& text, int32_t size = 8,
              bool embeddedFont = true);
  ~FlxTypeText() override;

  double delay = 0.05;
  double eraseDelay = 0.02;
  bool showCursor = false;
  std::string cursorCharacter = "|";
  double cursorBlinkSpeed = 0.5;
  std::string prefix;
  bool autoErase = false;
  double waitTime = 1.0;
  bool paused = false;
  std::optional<std::vector<Ref<FlxSound>>> sounds;
  bool useDefaultSound = false;
  bool finishSounds = false;
  std::vector<int32_t> skipKeys;
  Callback completeCallback;
  Callback eraseCallback;

  std::string _finalText;
  double _timer = 0;
  double _waitTimer = 0;
  int32_t _length = 0;
  bool _typing = false;
  bool _erasing = false;
  bool _waiting = false;
  double _cursorTimer = 0;
  bool _typingVariation = false;
  double _typeVarPercent = 0.5;
  Ref<FlxSound> _sound;

  void start(std::optional<double> delay = std::nullopt, bool forceRestart = false, bool autoErase = false,
             std::optional<std::vector<int32_t>> skipKeys = std::nullopt, Callback callback = nullptr);
  void erase(std::optional<double> delay = std::nullopt, bool forceRestart = false,
             std::optional<std::vector<int32_t>> skipKeys = std::nullopt, Callback callback = nullptr);
  void resetText(const std::string& text);
  void skip();
  void setTypingVariation(double amount = 0.5, bool on = true);
  FlxText* applyMarkup(const std::string& input, const std::vector<Ref<FlxTextFormatMarkerPair>>& rules) override;
  void update(double elapsed) override;
  void destroy() override;

  void insertBreakLines();
  void loadDefaultSound();
  void onComplete();
  void onErased();

 private:
  int32_t finalLength() const;
  void breakWhereWrapped();
  // Stops the click or every sound of the list.
  void stopSounds();
  void playTypingSound();
};
