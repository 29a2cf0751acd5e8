#pragma once
// The widget library's default look: the asset ids of the images widgets use
// when no skin is given, the nine-slice grids of those images, and the ids of
// the layout documents that ship with the library. Constants only; reachable
// by name as "engine.addons.ui.FlxUIAssets".
//
// The images are drawn at build time (tools/ui_assets.cpp) and compiled into
// the program, each under its id, so a widget can be built with no asset
// folder: `registerEmbedded` (run by the add-ons' class set-up) adds them to
// the default library.

#include <span>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class FlxUIAssets : public Object {
  BT_CLASS(FlxUIAssets, Object)

 public:
  // Button skins: 18 × 18 frames stacked from the top (up, over, down; the
  // toggle skin has the three toggled frames below).
  static const std::string IMG_BUTTON;              // 18 × 54
  static const std::string IMG_BUTTON_ARROW_DOWN;   // 18 × 54
  static const std::string IMG_BUTTON_ARROW_LEFT;   // 18 × 54
  static const std::string IMG_BUTTON_ARROW_RIGHT;  // 18 × 54
  static const std::string IMG_BUTTON_ARROW_UP;     // 18 × 54
  static const std::string IMG_BUTTON_THIN;         // 18 × 54
  static const std::string IMG_BUTTON_TOGGLE;       // 18 × 108
  static const std::string IMG_CHECK_MARK;          // 16 × 16
  static const std::string IMG_CHECK_BOX;           // 16 × 16
  static const std::string IMG_CHROME;              // 18 × 18
  static const std::string IMG_CHROME_LIGHT;        // 18 × 18
  static const std::string IMG_CHROME_FLAT;         // 12 × 12
  static const std::string IMG_CHROME_INSET;        // 12 × 12
  static const std::string IMG_RADIO;               // 11 × 11
  static const std::string IMG_RADIO_DOT;           // 11 × 11
  static const std::string IMG_TAB;                 // 18 × 18
  static const std::string IMG_TAB_BACK;            // 18 × 18
  static const std::string IMG_BOX;                 // 16 × 16
  static const std::string IMG_DROPDOWN;            // 10 × 6
  static const std::string IMG_PLUS;                // 6 × 6
  static const std::string IMG_MINUS;               // 6 × 6
  static const std::string IMG_HILIGHT;             // 5 × 5
  static const std::string IMG_INVIS;               // 5 × 5, transparent
  static const std::string IMG_SWATCH;              // 16 × 16
  static const std::string IMG_TOOLTIP_ARROW;       // 60 × 15: right, down, left, up side by side
  static const std::string IMG_FINGER_SMALL;        // 16 × 16
  static const std::string IMG_FINGER_BIG;          // 32 × 32

  // Nine-slice grids "x1,y1,x2,y2" of the default skins.
  static const std::string SLICE9_BUTTON;
  static const std::string SLICE9_BUTTON_THIN;
  static const std::string SLICE9_BUTTON_TOGGLE;
  static const std::string SLICE9_TAB;

  // Layout documents that ship with the library.
  static const std::string XML_DEFAULTS_ID;
  static const std::string XML_DEFAULT_POPUP_ID;
  static const std::string XML_DEFAULT_LOADING_SCREEN_ID;

  // Declared and never read; kept reachable by name, null at start.
  static Dynamic index_size;

  // Every image id above, in declaration order.
  static std::span<const std::string* const> images();

  // Adds the embedded images to the default library under their ids. Runs
  // once; later calls do nothing.
  static void registerEmbedded();
};
