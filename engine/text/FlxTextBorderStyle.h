#pragma once
// Which border a text sprite draws under its text; the value is its index.

#include "runtime/ReflectDecl.h"

enum class FlxTextBorderStyle {
  NONE,          // no border
  SHADOW,        // a drop shadow stepping toward the text's shadow offset
  OUTLINE,       // rings of eight copies around the text
  OUTLINE_FAST,  // rings of four diagonal copies
};
BT_ENUM(FlxTextBorderStyle);
