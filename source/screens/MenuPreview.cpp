#include "source/screens/MenuPreview.h"

#include "engine/FlxG.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"

Ref<FlxSound> MenuPreview::vocals;

void MenuPreview::destroyFreeplayVocals() {
  // The static is emptied before the sound is touched, so a nested call finds nothing to release;
  // this reference keeps the sound alive until `destroy` returns.
  Ref<FlxSound> voice = std::move(vocals);
  vocals = nullptr;
  if (!voice) return;
  voice->stop();
  if (FlxG::sound && FlxG::sound->list) FlxG::sound->list->remove(voice.get(), true);
  voice->destroy();
}
