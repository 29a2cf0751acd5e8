// A song's dialogue in the old text form (data/<song>/<song>Dialogue.txt),
// read from a hostile file in a mod as the song screen reads it and handed
// to the classic dialogue box: the lines are the file's lines without the
// blanks around them (a file too big to read gives none), none holds a line
// feed, the box keeps them as they are, and building, stepping and
// destroying the box neither raises nor crashes.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "source/core/CoolUtil.h"
#include "source/play/overlays/DialogueBox.h"
#include "tests/fuzz/Fuzz.h"

namespace {

// Game folders of this process's own, removed at exit.
struct Folders : fuzz::ScratchFolder {
  Folders() : ScratchFolder("dialoguetext", {"assets", "mods/data/song"}) {
    platform::ContentPath::setGameFolder("assets", root + "/assets");
    platform::ContentPath::setGameFolder("mods", root + "/mods");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  fuzz::engineReady();
  static Folders folders;
  fuzz::check(platform::FileSystem::writeBytes(folders.root + "/mods/data/song/songDialogue.txt", data, size),
              "the dialogue file is written");
  const std::vector<std::string> lines = CoolUtil::coolTextFile("mods/data/song/songDialogue.txt");
  const std::string_view text = fuzz::text(data, size);
  fuzz::check(lines.size() <= static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
              "no more lines than the file has");
  for (const std::string& line : lines) fuzz::check(line.find('\n') == std::string::npos, "a line holds no line feed");
  if (!lines.empty()) fuzz::check(lines == CoolUtil::listFromString(text), "the lines are the file's own");

  auto box = make<DialogueBox>(false, lines);
  fuzz::check(box->dialogueList == lines, "the box keeps the lines");
  for (int frame = 0; frame < 4; ++frame) box->update(0.5);
  box->destroy();
  return 0;
}
