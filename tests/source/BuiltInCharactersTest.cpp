// Every character the build's content ships (assets/characters/*.json of
// the content tree), loaded as the song screen loads it: no diagnostic, its
// atlas found, every animation of its file present, and its idle and sing
// poses showing their own frames with the offsets the file gives them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Json.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameScreenEnv.h"

namespace {

std::vector<std::filesystem::path> builtInCharacterFiles() {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path dir = std::filesystem::path(BT_CONTENT_DIR) / "assets" / "characters";
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

Dynamic readJson(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

bool hasPrefix(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class BuiltInCharactersTest : public GameOnPlainScreen {};

TEST_F(BuiltInCharactersTest, EveryCharacterLoadsAndPlaysItsPosesWithTheirOffsets) {
  const std::vector<std::filesystem::path> files = builtInCharacterFiles();
  ASSERT_GE(files.size(), 6u) << "the cast: bf, gf, dad, mono, tuskel, puppeteer";
  for (const std::filesystem::path& file : files) {
    const std::string id = file.stem().string();
    SCOPED_TRACE(id);
    const Dynamic json = readJson(file);
    TraceCapture traces;
    Ref<Character> ch = id == "bf" ? Ref<Character>(make<Boyfriend>(0, 0, id)) : make<Character>(0, 0, id);
    // The one line an animation atlas writes is the list of labels it draws.
    EXPECT_EQ(traces.size(), size_t(traces.count("Creating: ["))) << ::testing::PrintToString(traces.lines());
    EXPECT_EQ(ch->imageFile, json.get("image").asString());
    ASSERT_TRUE(ch->get_frames()) << "its atlas was found";
    EXPECT_EQ(ch->positionArray[0], json.get("position").at(0).asNumber());
    EXPECT_EQ(ch->cameraPosition[1], json.get("camera_position").at(1).asNumber());
    EXPECT_EQ(ch->singDuration, json.get("sing_duration").asNumber());
    screen->add(ch);

    const Dynamic anims = json.get("animations");
    bool hasIdle = false;
    int sings = 0;
    for (int32_t i = 0; i < anims.length(); ++i) {
      const Dynamic a = anims.at(i);
      const std::string name = a.get("anim").asString();
      const std::string prefix = a.get("name").asString();
      SCOPED_TRACE(name);
      ASSERT_TRUE(ch->animation->exists(name)) << "no frames under \"" << prefix << "\"";
      hasIdle = hasIdle || name == "idle" || name == "danceLeft";
      if (name == "idle" || name == "danceLeft" || name == "danceRight" || hasPrefix(name, "sing")) {
        sings += hasPrefix(name, "sing");
        ch->playAnim(name, true);
        EXPECT_EQ(ch->currentAnimName(), name);
        ASSERT_TRUE(ch->get_frame());
        EXPECT_TRUE(hasPrefix(ch->get_frame()->name.value_or(""), prefix)) << ch->get_frame()->name.value_or("");
        const Dynamic off = a.get("offsets");
        EXPECT_EQ(ch->offset->get_x(), off.at(0).asNumber());
        EXPECT_EQ(ch->offset->get_y(), off.at(1).asNumber());
        // It plays: a few frames on it shows another frame of the same pose
        // (or has ended on its last).
        const int32_t first = ch->animation->get_frameIndex();
        steps(3);
        EXPECT_TRUE(ch->animation->get_frameIndex() != first || ch->animation->get_curAnim()->get_numFrames() == 1);
      }
    }
    EXPECT_TRUE(hasIdle);
    EXPECT_EQ(sings >= 4, true) << "the four sing directions";
    ch->dance();
    screen->remove(ch.get());
  }
}

}  // namespace
