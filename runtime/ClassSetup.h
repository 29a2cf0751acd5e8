#pragma once
// Class-level state, set up and torn down in one place per layer: each
// layer keeps one list of the classes that hold state at class level, with
// the function that sets that state up and the one that puts back every
// value the class starts with. The program runs the lists once at start; the
// test programs run them around every test, so nothing one test leaves at
// class level reaches the next. Set-up goes down a list in order, tear-down
// comes back up it, and a layer's list runs after the lists of the layers
// it stands on.

#include <span>

struct ClassSetup {
  const char* name;         // the class, for diagnostics
  void (*init)();           // null: nothing to set up
  void (*shutdown)();       // null: nothing to put back
};

inline void initClasses(std::span<const ClassSetup> list) {
  for (const ClassSetup& c : list)
    if (c.init) c.init();
}

inline void shutdownClasses(std::span<const ClassSetup> list) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->shutdown) it->shutdown();
}
