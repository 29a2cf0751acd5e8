// The readers on top of the save, fed a hostile save: the input, read as
// save text, is the main save's data (settings and scores) and, as a file,
// the key bindings' save. Whatever it holds, every setting stays in its
// range, every binding is a list of two key codes, every score is a whole
// number and every rating a finite number, and nothing raises.
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/FlxG.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "engine/util/SaveTextReader.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StorageFolder.h"
#include "runtime/Error.h"
#include "source/core/ClientPrefs.h"
#include "source/data/Highscore.h"
#include "tests/fuzz/Fuzz.h"

namespace {

namespace fs = std::filesystem;

// A user data folder of this process's own, removed at exit.
struct Folder : fuzz::ScratchFolder {
  Folder() : ScratchFolder("savereaders") {
    platform::StorageFolder::setUserDataRootOverride(root);
    FlxSharedObject::setApplicationInfo("FuzzCo", "FuzzGame");
  }
};

bool wholeList(const Dynamic& v, int32_t length) {
  if (!v.isArray() || v.length() != length) return false;
  for (int32_t i = 0; i < length; ++i)
    if (!v.at(i).isInt()) return false;
  return true;
}

void checkSettings() {
  fuzz::check(ClientPrefs::framerate >= 30 && ClientPrefs::framerate <= 1000, "the frame rate is in its range");
  fuzz::check(ClientPrefs::noteOffset >= -10000 && ClientPrefs::noteOffset <= 10000, "the note offset is in range");
  fuzz::check(ClientPrefs::ratingOffset >= -1000 && ClientPrefs::ratingOffset <= 1000, "the rating offset is in range");
  for (int32_t window : {ClientPrefs::sickWindow, ClientPrefs::goodWindow, ClientPrefs::badWindow})
    fuzz::check(window >= 1 && window <= 1000, "a hit window is in range");
  fuzz::check(ClientPrefs::healthBarAlpha >= 0 && ClientPrefs::healthBarAlpha <= 1, "the bar's alpha is in range");
  fuzz::check(ClientPrefs::hitsoundVolume >= 0 && ClientPrefs::hitsoundVolume <= 1, "the hit sound is in range");
  fuzz::check(ClientPrefs::safeFrames >= 1 && ClientPrefs::safeFrames <= 60, "the safe frames are in range");
  fuzz::check(ClientPrefs::arrowHSV.isArray() && ClientPrefs::arrowHSV.length() == 4, "four lanes of colours");
  for (int32_t lane = 0; lane < 4; ++lane)
    fuzz::check(wholeList(ClientPrefs::arrowHSV.at(lane), 3), "a lane's colour is three whole numbers");
  fuzz::check(wholeList(ClientPrefs::comboOffset, 4), "the combo offset is four whole numbers");
  for (const std::string& control : ClientPrefs::keyBinds.keys())
    fuzz::check(wholeList(ClientPrefs::keyBinds.get(control), 2), "a binding is two key codes");
}

void checkScores() {
  for (const auto& [key, rating] : Highscore::songRating) fuzz::check(std::isfinite(rating), "a rating is finite");
  (void)Highscore::songScores.size();
  (void)Highscore::weekScores.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static Folder folder;
  fuzz::engineReady();

  const std::string controls = FlxSharedObject::getPath("", "controls_v2");
  fs::create_directories(fs::path(controls).parent_path());
  fuzz::check(platform::FileSystem::writeBytes(controls, data, size), "the bindings' save is written");

  Dynamic stored;
  try {
    stored = SaveTextReader::run(std::string(fuzz::text(data, size)));
  } catch (const Error&) {
    stored = Dynamic();
  }
  static const Ref<FlxSave> save = make<FlxSave>();
  save->data = stored;
  FlxG::save = save;
  ClientPrefs::initClass();
  ClientPrefs::loadPrefs();
  checkSettings();
  Highscore::initClass();
  Highscore::load();
  checkScores();
  FlxG::save = nullptr;
  FlxSharedObject::closeAll();
  return 0;
}
