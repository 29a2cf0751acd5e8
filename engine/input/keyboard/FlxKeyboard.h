#pragma once
// The keyboard, `FlxG.keys`: one input per named key code (FlxKey), the four
// key lists, and the correction of key events that some native keyboards
// report with other codes. A correction applies only when both the event's
// character code and key code match a row; every other event keeps its key
// code.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/input/FlxKeyManager.h"

class CodeValuePair;

class FlxKeyboard : public FlxKeyManager {
  BT_CLASS(FlxKeyboard, FlxKeyManager)

 public:
  FlxKeyboard();

  // "<charCode>_<keyCode>" -> engine key code, in row order.
  std::vector<std::pair<std::string, int32_t>> get_nativeCorrection() const { return _nativeCorrection; }
  // Replaces the rows; keys that are not two decimal numbers joined by "_"
  // are kept but can match no event.
  void set_nativeCorrection(std::vector<std::pair<std::string, int32_t>> rows);

  int32_t resolveKeyCode(platform::KeyboardEvent& event) override;

  // One (code, state) pair per key that is not up, in scan order; nothing
  // when every key is up.
  std::optional<std::vector<Ref<CodeValuePair>>> record() const;
  // Writes each pair's state into the code's input (`last` is left alone);
  // pairs of codes without an input are skipped.
  void playback(const std::vector<Ref<CodeValuePair>>& pairs);

 private:
  static int64_t correctionKey(int32_t charCode, int32_t keyCode) {
    return (static_cast<int64_t>(charCode) << 32) | static_cast<uint32_t>(keyCode);
  }
  std::vector<std::pair<std::string, int32_t>> _nativeCorrection;
  std::unordered_map<int64_t, int32_t> correctionByCodes_;
};
