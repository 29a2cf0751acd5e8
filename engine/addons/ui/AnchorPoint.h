#pragma once
// One axis of an `Anchor`: which point of the destination (`side`), which
// edge of the placed object goes there (`flush`), and an offset in pixels
// added at the end. A null word places like the left or top edge.

#include <optional>
#include <string>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class AnchorPoint : public Object {
  BT_CLASS(AnchorPoint, Object)

 public:
  AnchorPoint(double offset, std::optional<std::string> side, std::optional<std::string> flush)
      : offset(offset), side(std::move(side)), flush(std::move(flush)) {}

  double offset = 0;
  std::optional<std::string> side = "center";
  std::optional<std::string> flush = "center";
};
