#pragma once
// How the engine reaches its own assets: the default font names, the
// extension added to sound ids that have none, bitmaps and sounds by asset
// id, a graphic source (a bitmap, a bitmap class or an asset id) turned into
// a bitmap or a cache key, the on-screen pad's frames and the engine logo as
// vector shapes. Class-level only; reachable by name as
// "engine.system.FlxAssets".
//
// The engine's own assets ("engine/images/logo/default.png",
// "engine/sounds/engine.ogg") are compiled into the program and answer as
// ids of the default library once `ensureEngineResources` has run; every
// lookup here runs it first.

#include <optional>
#include <string>

#include "platform/BitmapData.h"
#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class FlxAtlasFrames;
namespace platform {
class Graphics;
class Sound;
}  // namespace platform

class FlxAssets : public Object {
  BT_CLASS(FlxAssets, Object)

 public:
  // Added (after a ".") to sound ids that end in none of ".mp3", ".ogg", ".wav".
  static std::string defaultSoundExtension;
  // Family names of the engine's default font and of the debugger's font.
  static std::string FONT_DEFAULT;
  static std::string FONT_DEBUGGER;

  // The engine logo as five filled polygons in a 100 × 100 box.
  static void drawLogo(platform::Graphics& graphics);
  // One of the logo's five pieces (0 green, 1 yellow, 2 red, 3 blue, 4 light
  // blue), moved by (offsetX, offsetY): beginFill, moveTo, lineTo…, endFill.
  // An index outside 0..4 draws nothing.
  static void drawLogoPiece(platform::Graphics& graphics, int index, double offsetX = 0, double offsetY = 0);

  // The bitmap of an image asset, read past the platform's cache (the engine
  // caches graphics itself); null, without a message, when no library holds
  // the id.
  static Ref<platform::BitmapData> getBitmapData(const std::string& id);
  // A new instance of the class, when it is a bitmap; null otherwise (also
  // for a class that cannot be created with no arguments).
  static Ref<platform::BitmapData> getBitmapFromClass(const Class* source);
  // A bitmap is itself, a class goes through getBitmapFromClass, a text
  // through getBitmapData; anything else is null.
  static Ref<platform::BitmapData> resolveBitmapData(const Dynamic& source);
  // A given key is returned unchanged; otherwise a class gives its full
  // name, a text itself, a bitmap (and anything else) nothing.
  static std::optional<std::string> resolveKey(const Dynamic& source,
                                               const std::optional<std::string>& key = std::nullopt);
  // The sound of a sound id (the default extension added where it has none),
  // through the platform's cache; null when there is none.
  static Ref<platform::Sound> getSound(const std::string& id);
  // The id getSound asks the platform for.
  static std::string soundAssetId(const std::string& id);
  // The on-screen pad's picture as a cached graphic (a new one, under a
  // generated key, on every call) cut by its embedded frame list.
  static Ref<FlxAtlasFrames> getVirtualInputFrames();
};

// Registers the engine's embedded resources and assets once (first use).
void ensureEngineResources();
// The embedded image resource of that name, decoded; null (with a
// diagnostic) when it is missing or cannot be decoded.
Ref<platform::BitmapData> decodeEngineImage(const std::string& resourceName);
