// The save store's load path: the input is a save file on disk, opened as
// the game opens its save slot at start-up, then written back as the exit
// flush does. A file that cannot be read is kept aside and the slot opens
// empty; nothing raises out of the slot, crashes or hangs.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StorageFolder.h"
#include "tests/fuzz/Fuzz.h"

namespace {

namespace fs = std::filesystem;

// A user data folder of this process's own, removed at exit.
struct Folder {
  std::string root;
  Folder() {
    root = (fs::temp_directory_path() / ("bt-fuzz-save-" + std::to_string(::getpid()))).string();
    fs::remove_all(root);
    fs::create_directories(root);
    platform::StorageFolder::setUserDataRootOverride(root);
    FlxSharedObject::setApplicationInfo("FuzzCo", "FuzzGame");
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static Folder folder;
  const std::string path = FlxSharedObject::getPath("", "slot");
  fs::create_directories(fs::path(path).parent_path());
  fuzz::check(platform::FileSystem::writeBytes(path, data, size), "the save file is written");
  {
    auto save = make<FlxSave>();
    fuzz::check(save->bind("slot"), "a save slot binds whatever its file holds");
    (void)save->flush();
    save->destroy();
  }
  FlxSharedObject::closeAll();
  std::error_code ec;
  fs::remove_all(folder.root + "/FuzzCo", ec);
  return 0;
}
