#pragma once
// The story menu. So far only what the song end writes: the weeks finished
// in story mode outside practice and bot play, by week file name, kept in
// the main save's "weekCompleted".

#include <map>
#include <string>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class StoryMenuState : public Object {
  BT_CLASS(StoryMenuState, Object)

 public:
  static std::map<std::string, bool> weekCompleted;

  static void shutdownClass() { weekCompleted.clear(); }
};
