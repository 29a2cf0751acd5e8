// Writes the game's global Lua scripts into the content tree:
//
//   bt_content_scripts <content root> <preview folder>
//
// assets/scripts/story.lua is the script in this folder, copied as it is.
#include "platform/fs/FileSystem.h"
#include "tools/content/kit/Content.h"

int main(int argc, char** argv) {
  kit::Content out = kit::Content::fromArgs("bt_content_scripts", argc, argv);
  if (auto script = platform::FileSystem::readText(BT_STORY_SCRIPT))
    out.writeText("assets/scripts/story.lua", *script);
  else
    out.fail("cannot read " BT_STORY_SCRIPT);
  return out.finish();
}
