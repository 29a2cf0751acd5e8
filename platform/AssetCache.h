#pragma once
// Decoded assets kept by id so that a second lookup does not decode again.
// `enabled` false makes every lookup decode anew and nothing is stored.

#include <map>
#include <string>
#include <string_view>

#include "runtime/Object.h"

namespace platform {

class BitmapData;
class Font;
class Sound;

class AssetCache {
 public:
  bool enabled = true;

  bool hasBitmapData(std::string_view id) const;
  Ref<BitmapData> getBitmapData(std::string_view id) const;
  void setBitmapData(const std::string& id, const Ref<BitmapData>& bitmap);
  // Drops the entry; true when there was one.
  bool removeBitmapData(std::string_view id);

  bool hasSound(std::string_view id) const;
  Ref<Sound> getSound(std::string_view id) const;
  void setSound(const std::string& id, const Ref<Sound>& sound);
  bool removeSound(std::string_view id);

  bool hasFont(std::string_view id) const;
  Ref<Font> getFont(std::string_view id) const;
  void setFont(const std::string& id, const Ref<Font>& font);
  bool removeFont(std::string_view id);

  // Drops every entry whose id begins with `prefix` (every entry for "").
  void clear(std::string_view prefix = "");

 private:
  std::map<std::string, Ref<BitmapData>, std::less<>> bitmaps_;
  std::map<std::string, Ref<Sound>, std::less<>> sounds_;
  std::map<std::string, Ref<Font>, std::less<>> fonts_;
};

}  // namespace platform
