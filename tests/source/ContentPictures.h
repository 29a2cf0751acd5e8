#pragma once
// The build's content pictures decoded once per test program. The game's
// tests start the program's content again for every case, and decoding the
// same stage, character and menu pictures again and again was most of what
// those cases cost. Installed as the engine's image loader, this keeps the
// decoded pixels of each content file it has read (the file's path, size
// and change time name it) and hands every request a bitmap of its own,
// made and charged to the memory budget as a decoded one is, so nothing a
// test draws into a picture reaches another test. Anything else (a test's
// own game folder, the program's embedded images) is read as before. The
// kept pixels are not content bitmaps and are bounded: past the bound the
// longest unused go first.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/graphics/FlxGraphic.h"
#include "engine/system/FlxAssets.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"

namespace bt_test {

class ContentPictures {
 public:
  // What the kept pixels may take in all.
  static constexpr size_t kMaxBytes = size_t(320) << 20;

  static ContentPictures& instance() {
    static ContentPictures pictures;
    return pictures;
  }

  Ref<platform::BitmapData> load(const std::string& id) {
    const std::optional<std::string> file = contentFile(id);
    if (!file) return FlxAssets::getBitmapData(id);
    std::error_code ec;
    const auto size = std::filesystem::file_size(*file, ec);
    const auto changed = ec ? std::filesystem::file_time_type() : std::filesystem::last_write_time(*file, ec);
    if (ec) return FlxAssets::getBitmapData(id);
    auto found = kept_.find(*file);
    if (found != kept_.end() && (found->second.fileSize != size || found->second.changed != changed)) {
      forget(found);
      found = kept_.end();
    }
    if (found == kept_.end()) {
      Ref<platform::BitmapData> decoded = FlxAssets::getBitmapData(id);
      if (decoded && decoded->width() > 0) keep(*file, size, changed, *decoded);
      return decoded;
    }
    Kept& k = found->second;
    order_.splice(order_.begin(), order_, k.place);
    // An id that is not an image, or a copy the budget refuses, goes the
    // decoder's way, which says why it gives nothing.
    if (!platform::Assets::exists(id, platform::AssetType::IMAGE)) return FlxAssets::getBitmapData(id);
    Ref<platform::BitmapData> copy = platform::BitmapData::create(k.width, k.height, true, 0);
    if (!copy) return FlxAssets::getBitmapData(id);
    std::memcpy(copy->mutableData(), k.pixels.data(), k.pixels.size() * sizeof(uint32_t));
    copy->pixelsChanged();
    return copy;
  }

 private:
  struct Kept {
    uintmax_t fileSize = 0;
    std::filesystem::file_time_type changed;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    std::list<std::string>::iterator place;
  };

  // The file behind an id when it is one of the build's content files.
  static std::optional<std::string> contentFile(const std::string& id) {
    std::optional<std::string> path = platform::Assets::getPath(id);
    if (!path) return std::nullopt;
    static const std::filesystem::path root = std::filesystem::weakly_canonical(BT_CONTENT_DIR);
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::weakly_canonical(*path, ec);
    if (ec) return std::nullopt;
    const auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (r != root.end()) return std::nullopt;
    return file.string();
  }

  void keep(const std::string& file, uintmax_t size, std::filesystem::file_time_type changed,
            const platform::BitmapData& decoded) {
    const size_t bytes = size_t(decoded.width()) * size_t(decoded.height()) * sizeof(uint32_t);
    if (bytes > kMaxBytes / 4) return;
    while (bytes_ + bytes > kMaxBytes && !order_.empty()) forget(kept_.find(order_.back()));
    order_.push_front(file);
    Kept& k = kept_[file];
    k.fileSize = size;
    k.changed = changed;
    k.width = decoded.width();
    k.height = decoded.height();
    k.pixels.assign(decoded.data(), decoded.data() + size_t(k.width) * size_t(k.height));
    k.place = order_.begin();
    bytes_ += bytes;
  }

  void forget(std::unordered_map<std::string, Kept>::iterator it) {
    bytes_ -= it->second.pixels.size() * sizeof(uint32_t);
    order_.erase(it->second.place);
    kept_.erase(it);
  }

  std::unordered_map<std::string, Kept> kept_;
  std::list<std::string> order_;  // most recently used first
  size_t bytes_ = 0;
};

// Makes the engine read images through the kept content pictures (until the
// engine's class list is set up again, which puts its own loader back).
inline void shareContentPictures() {
  FlxGraphic::assetLoader = [](const std::string& id) { return ContentPictures::instance().load(id); };
}

}  // namespace bt_test
