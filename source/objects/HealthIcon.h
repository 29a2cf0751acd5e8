#pragma once
// The two-face picture of a character beside the health bar: frame 0 is the
// normal face (left half of the image), frame 1 the losing face (right half).
// The HUD moves it, scales it on beats and picks the face; the icon itself
// only loads its image, keeps its drawing offset at `iconOffsets` whatever
// its scale, and follows `sprTracker` when one is set.
//
// The character id comes from content (character files, scripts, events):
// it is confined like every content name before it becomes a path, and an id
// with no usable image shows the face icon instead.

#include <string>
#include <vector>

#include "engine/FlxSprite.h"

class HealthIcon : public FlxSprite {
  BT_CLASS(HealthIcon, FlxSprite)

 public:
  // The image every id without one of its own falls back to.
  static constexpr const char* kFallbackKey = "icons/icon-face";
  // The width of one face the HUD's layout is made for.
  static constexpr double kFaceWidth = 150;

  explicit HealthIcon(const std::string& character = "bf", bool isPlayer = false);
  ~HealthIcon() override;

  Ref<FlxSprite> sprTracker;
  bool isOldIcon = false;
  bool isPlayer = false;
  std::string char_;
  std::vector<double> iconOffsets{0, 0};

  void update(double elapsed) override;
  void updateHitbox() override;
  void destroy() override;

  void swapOldIcon();
  void changeIcon(const std::string& character);
  const std::string& getCharacter() const { return char_; }

  // The image key an id shows ("icons/<id>", else "icons/icon-<id>", else the
  // face icon), without loading it.
  static std::string imageKeyFor(const std::string& character);
};
