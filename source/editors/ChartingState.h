#pragma once
// The chart editor, as far as the song screen and the notes use it: the
// names of the built-in note types (a chart that gives a note's type by
// number names an entry of this list) and the side of one grid cell (notes
// shown in the editor are sized to it). The editor's screen itself is not
// built yet; only these class-level values exist, readable by name.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ReflectDecl.h"

class ChartingState : public Object {
  BT_CLASS(ChartingState, Object)

 public:
  // "", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation".
  static std::vector<std::string> noteTypeList;
  static int32_t GRID_SIZE;  // 40

  static void initClass();
};
