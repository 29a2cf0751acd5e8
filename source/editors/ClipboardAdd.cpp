/*
 * Both functions read the clipboard through one helper that drops line feeds. pasteIntoField then
 * filters the text, cuts it to the room left and inserts it, touching the field only once
 * something is known to fit.
 */
#include "source/editors/ClipboardAdd.h"

#include <algorithm>

#include "engine/addons/ui/FlxInputText.h"
#include "platform/Clipboard.h"
#include "runtime/Utf16.h"

namespace {

std::string clipboardLine() {
  std::string text = platform::Clipboard::text();
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

}  // namespace

std::string ClipboardAdd(const std::string& prefix) { return prefix + clipboardLine(); }

bool pasteIntoField(FlxInputText& field) {
  std::string pasted = field.filter(clipboardLine());
  if (pasted.empty()) return false;
  const std::string before = field.get_text();
  const int32_t length = utf16::length(before);
  int32_t added = utf16::length(pasted);
  if (const int32_t room = field.get_maxLength(); room > 0) {
    if (length >= room) return false;
    if (length + added > room) {
      // What fits, in whole characters.
      std::string kept;
      added = 0;
      for (size_t i = 0; i < pasted.size();) {
        const char32_t c = utf16::decode(pasted, i);
        // Lengths count UTF-16 units, so a character above U+FFFF needs two. With 9 of 10 units
        // used, such a character ends the loop instead of being split.
        const int32_t units = c > 0xFFFF ? 2 : 1;
        if (length + added + units > room) break;
        utf16::appendCodePoint(kept, c);
        added += units;
      }
      if (added == 0) return false;
      pasted = std::move(kept);
    }
  }
  const int32_t caret = field.get_caretIndex();
  // A caret outside the text means the paste goes at the end.
  const int32_t at = caret < 0 || caret > length ? length : caret;
  field.set_text(FlxInputText::insertSubstring(before, pasted, at));
  field.set_caretIndex(at + added);
  return true;
}
