#pragma once
// The scripts' clock in tests: time moves on by the instructions scripts run
// (each costs `nanosPerInstruction`) and by what the test adds, never by the
// machine. Which bound stops a script is then the same on a busy machine as
// on an idle one. The script limits come back to their defaults, the real
// clock among them, when it goes.

#include <cstdint>

#include "source/script/TavrelLua.h"

class ScriptWorkClock {
 public:
  explicit ScriptWorkClock(int64_t nanosPerInstruction) {
    nanos() = 0;
    price() = nanosPerInstruction;
    TavrelLua::clock = [] { return nanos() / 1000; };
    TavrelLua::workDone = [](int64_t instructions) { nanos() += instructions * price(); };
  }
  ~ScriptWorkClock() { TavrelLua::initClass(); }
  ScriptWorkClock(const ScriptWorkClock&) = delete;
  ScriptWorkClock& operator=(const ScriptWorkClock&) = delete;

  // Time passing without a script running (a box held up, say).
  static void advance(int64_t microseconds) { nanos() += microseconds * 1000; }

 private:
  static int64_t& nanos() {
    static int64_t value = 0;
    return value;
  }
  static int64_t& price() {
    static int64_t value = 0;
    return value;
  }
};
