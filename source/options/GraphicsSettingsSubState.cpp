/*
 * Fills the graphics page and attaches callbacks to the two settings that take effect at once.
 * Smoothing is applied to the sprites already on this page, and the frame rate is passed on to
 * ClientPrefs.
 */
#include "source/options/GraphicsSettingsSubState.h"

#include "engine/FlxSprite.h"
#include "engine/text/FlxText.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/objects/Alphabet.h"
#include "source/objects/AlphaCharacter.h"
#include "source/options/Option.h"

GraphicsSettingsSubState::GraphicsSettingsSubState() {
  title = "Graphics";
  rpcTitle = "Graphics Settings Menu";

  addOption(Option::ofSetting(
      "Low Quality", "If checked, disables some background details,\ndecreases loading times and improves performance.",
      "lowQuality"));

  Ref<Option> antialiasing = Option::ofSetting(
      "Anti-Aliasing", "If unchecked, disables anti-aliasing, increases performance\nat the cost of sharper visuals.",
      "globalAntialiasing");
  antialiasing->showBoyfriend = true;
  // The callback captures the page by plain pointer, so it must not be called after the page is
  // gone.
  antialiasing->onChange = [this] { onChangeAntiAliasing(); };
  addOption(antialiasing);

  Ref<Option> framerate = Option::ofSetting("Framerate", "Pretty self explanatory, isn't it?", "framerate");
  framerate->minValue = Dynamic(60);
  framerate->maxValue = Dynamic(240);
  framerate->displayFormat = "%v FPS";
  framerate->onChange = [this] { onChangeFramerate(); };
  addOption(framerate);

  buildPage();
}

GraphicsSettingsSubState::~GraphicsSettingsSubState() = default;

void GraphicsSettingsSubState::onChangeAntiAliasing() {
  for (int32_t i = 0; i < slotCount(); ++i) {
    auto* sprite = dynamic_cast<FlxSprite*>(slot(i));
    // An empty slot casts to null and is skipped. FlxText is itself a kind of FlxSprite, so it
    // needs its own test to be left out.
    if (!sprite || dynamic_cast<FlxText*>(sprite)) continue;
    sprite->set_antialiasing(ClientPrefs::globalAntialiasing);
    // A letter text draws its letters: they take the smoothing with it.
    if (auto* text = dynamic_cast<Alphabet*>(sprite))
      for (const Ref<AlphaCharacter>& letter : text->lettersArray)
        if (letter) letter->set_antialiasing(ClientPrefs::globalAntialiasing);
  }
}

// Takes the frame rate from the setting, not from the option, so the new value must be stored
// before this is called.
void GraphicsSettingsSubState::onChangeFramerate() { ClientPrefs::applyFramerate(ClientPrefs::framerate); }

BT_REFLECT(GraphicsSettingsSubState, "options.GraphicsSettingsSubState") {
  c.method("onChangeAntiAliasing", &GraphicsSettingsSubState::onChangeAntiAliasing);
  c.method("onChangeFramerate", &GraphicsSettingsSubState::onChangeFramerate);
}
