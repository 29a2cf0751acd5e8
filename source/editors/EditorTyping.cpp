/*
 * Switches the volume keys off while a text field is in use, restores them from the player's
 * bindings otherwise, and shortens long text before a field shows it.
 */
#include "source/editors/EditorTyping.h"

#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"

namespace editor_typing {

void restoreVolumeKeys() {
  if (!FlxG::sound) return;
  FlxG::sound->muteKeys = ClientPrefs::muteKeys;
  FlxG::sound->volumeDownKeys = ClientPrefs::volumeDownKeys;
  FlxG::sound->volumeUpKeys = ClientPrefs::volumeUpKeys;
}

void silenceVolumeKeys() {
  if (!FlxG::sound) return;
  FlxG::sound->muteKeys.clear();
  FlxG::sound->volumeDownKeys.clear();
  FlxG::sound->volumeUpKeys.clear();
}

FlxUIInputText* typingField(const std::vector<Ref<FlxUIInputText>>& fields) {
  for (const Ref<FlxUIInputText>& field : fields)
    if (field && field->get_hasFocus()) {
      silenceVolumeKeys();
      return field.get();
    }
  restoreVolumeKeys();
  return nullptr;
}

std::string fieldText(const Dynamic& value, const std::string& where) {
  if (!value.isString()) return {};
  std::string text = value.asString();
  if (text.size() <= kMaxFieldBytes) return text;
  // Steps back over UTF-8 continuation bytes, so no character is split. If a three-byte character
  // fills bytes 998 to 1000, the cut moves from 1000 to 998 and the whole character is dropped.
  size_t cut = kMaxFieldBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  BT_TRACE(where + ": its text of " + std::to_string(text.size()) + " bytes is shown cut to " + std::to_string(cut));
  text.resize(cut);
  return text;
}

}  // namespace editor_typing
