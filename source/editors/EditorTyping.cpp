#include "source/editors/EditorTyping.h"

#include "engine/FlxG.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "source/core/ClientPrefs.h"

namespace editor_typing {

void restoreVolumeKeys() {
  if (!FlxG::sound) return;
  FlxG::sound->muteKeys = ClientPrefs::muteKeys;
  FlxG::sound->volumeDownKeys = ClientPrefs::volumeDownKeys;
  FlxG::sound->volumeUpKeys = ClientPrefs::volumeUpKeys;
}

FlxUIInputText* typingField(const std::vector<Ref<FlxUIInputText>>& fields) {
  for (const Ref<FlxUIInputText>& field : fields)
    if (field && field->get_hasFocus()) {
      if (FlxG::sound) {
        FlxG::sound->muteKeys.clear();
        FlxG::sound->volumeDownKeys.clear();
        FlxG::sound->volumeUpKeys.clear();
      }
      return field.get();
    }
  restoreVolumeKeys();
  return nullptr;
}

}  // namespace editor_typing
