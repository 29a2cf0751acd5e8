#pragma once
// The engine logo as a bitmap class: every instance holds the embedded
// 100 × 100 logo picture (transparent around the five pieces). Reachable by
// name as "engine.system.GraphicLogo", so that a graphic source may name it.

#include <string>

#include "platform/BitmapData.h"
#include "runtime/ReflectDecl.h"

class GraphicLogo : public platform::BitmapData {
  BT_CLASS(GraphicLogo, Object)

 public:
  // The embedded resource the picture is read from.
  static std::string resourceName;
  static const std::string defaultResourceName;  // the one it starts with

  // Starts as an empty 0 × 0 transparent bitmap and takes over the decoded
  // picture; a missing or undecodable resource leaves it 0 × 0 (with a
  // diagnostic).
  GraphicLogo();
};
