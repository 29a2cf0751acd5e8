/*
 * Makes and styles the debugger's text fields: createTextField allocates a field and hands it to
 * initTextField, which does all the styling, and both are also bound for reflection.
 */
#include "engine/system/debug/DebuggerUtil.h"

#include "engine/system/FlxAssets.h"
#include "platform/BitmapData.h"
#include "platform/TextField.h"
#include "platform/TextFieldAutoSize.h"
#include "platform/TextFormat.h"
#include "runtime/Reflect.h"

BT_REFLECT(DebuggerUtil, "engine.system.debug.DebuggerUtil") {
  // A method pointer carries no default arguments, so the header's defaults are repeated here and
  // have to be changed together with them.
  c.staticMethod("createTextField", &DebuggerUtil::createTextField, defaults(0.0, 0.0, 0xFFFFFFFFu, int32_t(12)));
  // The field must be given: there is nothing to set up without one.
  c.staticMethod("initTextField", [](Args a) -> Dynamic {
    Ref<platform::TextField> field = requiredObjectArg<platform::TextField>(a, 0, "initTextField");
    return Dynamic(static_cast<Object*>(DebuggerUtil::initTextField(
        field.get(), argOr(a, 1, 0.0), argOr(a, 2, 0.0), argOr(a, 3, 0xFFFFFFFFu), argOr(a, 4, int32_t(12)))));
  });
  c.staticMethod("fixSize", &DebuggerUtil::fixSize);
}

Ref<platform::TextField> DebuggerUtil::createTextField(double x, double y, uint32_t color, int32_t size) {
  Ref<platform::TextField> field = make<platform::TextField>();
  initTextField(field.get(), x, y, color, size);
  return field;
}

platform::TextField* DebuggerUtil::initTextField(platform::TextField* textField, double x, double y, uint32_t color,
                                                 int32_t size) {
  // A null field is passed straight back, so C++ callers get null; the reflected call insists on a
  // field instead.
  if (!textField) return nullptr;
  textField->setX(x);
  textField->setY(y);
  textField->setMultiline(false);
  textField->setWordWrap(false);
  textField->setEmbedFonts(true);
  textField->setSelectable(false);
  // One colour feeds two settings: 0x80FF0000 gives red text (0xFF0000) here and an alpha of 128 /
  // 255, about 0.5, below.
  textField->setDefaultTextFormat(platform::TextFormat(FlxAssets::FONT_DEBUGGER, double(size), color & 0xFFFFFF));
  textField->setAlpha(double((color >> 24) & 0xFF) / 255.0);
  textField->setAutoSize(platform::TextFieldAutoSize::LEFT);
  return textField;
}
