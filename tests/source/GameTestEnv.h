#pragma once
// What the game's tests stand on: every layer's class list set up as the
// program does, and a temporary game folder with its own "assets/" and
// "mods/" trees (the platform's game folders point at them) and its own save
// folder, filled by the test and removed afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineClasses.h"
#include "engine/addons/AddonClasses.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/AssetLibrary.h"
#include "platform/AssetManifest.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/Encoder.h"
#include "platform/fs/ContentPath.h"
#include "source/boot/GameClasses.h"

inline void initGameClasses() {
  initClasses(engineClasses());
  initClasses(addonClasses());
  initClasses(gameClasses());
}

class GameFolder {
 public:
  GameFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-game-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ / "assets");
    std::filesystem::create_directories(root_ / "mods");
    std::filesystem::create_directories(root_ / "save");
    platform::ContentPath::setGameFolder("assets", (root_ / "assets").string());
    platform::ContentPath::setGameFolder("mods", (root_ / "mods").string());
    const char* old = std::getenv("XDG_DATA_HOME");
    oldDataHome_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_DATA_HOME", (root_ / "save").c_str(), 1);
    // Saves opened by an earlier test belong to its folder.
    FlxSharedObject::closeAll();
  }
  ~GameFolder() {
    FlxSharedObject::closeAll();
    platform::Assets::reset();
    platform::ContentPath::setGameFolder("assets", "");
    platform::ContentPath::setGameFolder("mods", "");
    if (oldDataHome_) ::setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path path(const std::string& relative) const { return root_ / relative; }

  // Writes a file at a path relative to the game folder ("assets/data/a.txt").
  void write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path p = path(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // A `width` × `height` PNG of one opaque colour.
  void writePng(const std::string& relative, int width, int height, uint32_t argb) const {
    const std::filesystem::path p = path(relative);
    std::filesystem::create_directories(p.parent_path());
    Ref<platform::BitmapData> bitmap = platform::BitmapData::create(width, height, true, argb);
    ASSERT_TRUE(platform::PngCodec::encodeFile(*bitmap, p.string()));
  }
  // A sound of `frames` frames of silence, mono at 22.05 kHz, as Ogg Vorbis.
  void writeSound(const std::string& relative, int frames) const {
    platform::audio::PcmData pcm;
    pcm.channels = 1;
    pcm.rate = 22050;
    pcm.samples.assign(static_cast<size_t>(frames), 0);
    const std::vector<uint8_t> bytes = platform::audio::encodeVorbis(pcm);
    write(relative, std::string(bytes.begin(), bytes.end()));
  }
  // Registers the asset libraries of what "assets/" holds now, as the build's
  // manifests would describe it.
  void registerLibraries() const {
    for (const Ref<platform::AssetManifest>& m : platform::AssetManifest::scanAssetFolders(root_.string())) {
      m->rootPath = root_.string();
      platform::Assets::registerLibrary(m->name, platform::AssetLibrary::fromManifest(*m));
    }
  }

 private:
  std::filesystem::path root_;
  std::optional<std::string> oldDataHome_;
};
