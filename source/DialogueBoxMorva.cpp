/*
 * Turns an asset path into a parsed JSON value in two steps, reading the text and then parsing it.
 * Either failure is traced and ends in a null Dynamic, so callers must check for null.
 */
#include "source/DialogueBoxMorva.h"

#include <string>

#include "platform/Assets.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/ContentLoad.h"

Dynamic DialogueBoxMorva::parseDialogue(std::string_view path) {
  std::optional<std::string> text = platform::Assets::getText(path);
  if (!text) {
    BT_TRACE(std::string(path) + ": the dialogue file could not be read");
    return Dynamic();
  }
  Loaded<Dynamic> value = content::parseJson(*text, std::string(path));
  if (!value) {
    BT_TRACE(value.failure().message);
    return Dynamic();
  }
  return *value;
}

BT_REFLECT(DialogueBoxMorva, "DialogueBoxMorva") { c.staticMethod("parseDialogue", &DialogueBoxMorva::parseDialogue); }
