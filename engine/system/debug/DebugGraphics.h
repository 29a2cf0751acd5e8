#pragma once
// The engine debugger's small pictures (window icons, the close button and
// resize handle of its windows, the interaction tools' buttons and cursors).
// Each is a class of its own bound to one embedded PNG: constructing one
// decodes the picture anew (no cache; two instances share no pixels) at its
// stored size, whatever size is asked for. A missing or undecodable picture
// leaves an empty 0 x 0 bitmap, silently. The 23 classes differ only in their
// resource, so they share these files.

#include <cstdint>
#include <string>

#include "platform/BitmapData.h"
#include "runtime/ReflectDecl.h"

// Decodes the debugger picture `resourceName` into `bitmap` (left 0 x 0 when
// the resource is missing or not a picture).
void adoptDebugImage(platform::BitmapData& bitmap, const std::string& resourceName);

// Puts every debugger picture's `resourceName` back to the one it starts with.
void restoreDebugImageNames();

#define BT_DEBUG_IMAGE(Name)                                                                 \
  class Name : public platform::BitmapData {                                                 \
    BT_CLASS(Name, Object)                                                                   \
                                                                                             \
   public:                                                                                   \
    static std::string resourceName;                                                         \
    static const std::string defaultResourceName; /* the one it starts with */              \
    /* Width and height are ignored: the picture decides the size. */                       \
    Name(int width = 0, int height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF) \
        : platform::BitmapData(0, 0, transparent, fillColor) {                               \
      (void)width, (void)height;                                                             \
      adoptDebugImage(*this, resourceName);                                                  \
    }                                                                                        \
  };

BT_DEBUG_IMAGE(GraphicArrowLeft)
BT_DEBUG_IMAGE(GraphicArrowRight)
BT_DEBUG_IMAGE(GraphicBitmapLog)
BT_DEBUG_IMAGE(GraphicCloseButton)
BT_DEBUG_IMAGE(GraphicConsole)
BT_DEBUG_IMAGE(GraphicInteractive)
BT_DEBUG_IMAGE(GraphicLog)
BT_DEBUG_IMAGE(GraphicStats)
BT_DEBUG_IMAGE(GraphicWatch)
BT_DEBUG_IMAGE(GraphicDrawDebug)
BT_DEBUG_IMAGE(GraphicEngineLogo)
BT_DEBUG_IMAGE(GraphicWindowHandle)
BT_DEBUG_IMAGE(GraphicCursorCross)
BT_DEBUG_IMAGE(GraphicEraserTool)
BT_DEBUG_IMAGE(GraphicMoverTool)
BT_DEBUG_IMAGE(GraphicTransformCursorDefault)
BT_DEBUG_IMAGE(GraphicTransformCursorRotate)
BT_DEBUG_IMAGE(GraphicTransformCursorScaleX)
BT_DEBUG_IMAGE(GraphicTransformCursorScaleXY)
BT_DEBUG_IMAGE(GraphicTransformCursorScaleY)
BT_DEBUG_IMAGE(GraphicTransformTool)
BT_DEBUG_IMAGE(GraphicMaximizeButton)
BT_DEBUG_IMAGE(GraphicMinimizeButton)

#undef BT_DEBUG_IMAGE
