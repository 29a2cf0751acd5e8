#pragma once
// Shared fixtures of the state, sub-state and game-loop tests: a journal
// that members, sub-states and screens write their calls into.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "engine/FlxState.h"
#include "engine/FlxSubState.h"

namespace statetest {

inline std::vector<std::string>* journal = nullptr;
inline void note(const std::string& s) {
  if (journal) journal->push_back(s);
}

// A member that notes each update under a name.
class Tick : public FlxBasic {
 public:
  explicit Tick(std::string n) : name(std::move(n)) {}
  void update(double) override {
    note(name);
    if (onUpdate) onUpdate();
  }
  void draw() override { note("draw " + name); }
  void destroy() override {
    note("destroy " + name);
    FlxBasic::destroy();
  }
  std::string name;
  std::function<void()> onUpdate;
};

class Sub : public FlxSubState {
 public:
  explicit Sub(std::string n) : name(std::move(n)) {}
  void create() override {
    note("create " + name);
    add(make<Tick>(name));
  }
  void destroy() override {
    note("destroy sub " + name);
    FlxSubState::destroy();
  }
  std::string name;
};


class Screen : public FlxState {
 public:
  explicit Screen(std::string n, bool refuse = false) : name(std::move(n)), refuse(refuse) {}
  void create() override { note("create " + name); }
  void update(double elapsed) override {
    note("update " + name);
    FlxState::update(elapsed);
  }
  void destroy() override {
    note("destroy " + name);
    FlxState::destroy();
  }
  bool switchTo(FlxState*) override { return !refuse; }
  std::string name;
  bool refuse;
};


// Saves of games made by a test go to a scratch folder.
inline void useScratchHome() {
  std::string dir = std::string(BT_BINARY_DIR) + "/engobjects-home";
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  setenv("HOME", dir.c_str(), 1);
}

class FlxStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    journal = &log;
  }
  void TearDown() override {
    journal = nullptr;
    FlxG::shutdown();
  }
  std::vector<std::string> log;
};

}  // namespace statetest
