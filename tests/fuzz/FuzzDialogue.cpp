// A song's dialogue read from hostile text, as the dialogue file and as a
// speaker's portrait file: the box is built from whatever record the text
// holds, every line is started in turn with frames between them, and the
// box is destroyed. Nothing raises, crashes or hangs, and every portrait
// stands at a finite place and scale however odd its file.
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/FlxG.h"
#include "engine/math/FlxPoint.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Json.h"
#include "source/core/ContentLoad.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "tests/fuzz/Fuzz.h"

namespace {

// A 2 × 2 picture, the image of every atlas below.
constexpr unsigned char kPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x30, 0x4e, 0x9b, 0xf9, 0x1f, 0x84, 0x19, 0x60, 0x0c, 0x00, 0x49, 0xc8, 0x08,
    0xc5, 0x96, 0x3e, 0x97, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A Sparrow description with one frame of the picture per prefix.
std::string atlas(std::initializer_list<const char*> prefixes) {
  std::string xml = "<TextureAtlas imagePath=\"x.png\">";
  for (const char* p : prefixes)
    xml += std::string("<SubTexture name=\"") + p + "0000\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/>";
  return xml + "</TextureAtlas>";
}

// Game folders of this process's own, removed at exit: an empty assets
// folder, and a mods folder with the bubble's atlas, the atlas of the
// portrait files' image "bf" (the expressions of the real portrait), and
// the portrait under test.
struct Folders : fuzz::ScratchFolder {
  Folders() : ScratchFolder("dialogue", {"assets", "mods/images/dialogue"}) {
    platform::ContentPath::setGameFolder("assets", root + "/assets");
    platform::ContentPath::setGameFolder("mods", root + "/mods");
    const std::string images = root + "/mods/images/";
    for (const std::string& name : {images + "speech_bubble", images + "dialogue/bf"})
      fuzz::check(platform::FileSystem::writeBytes(name + ".png", kPicture, sizeof kPicture), "a picture is written");
    write(images + "speech_bubble.xml",
          atlas({"speech bubble normal", "Speech Bubble Normal Open", "AHH speech bubble", "speech bubble loud open",
                 "speech bubble middle", "Speech Bubble Middle Open", "AHH Speech Bubble middle",
                 "speech bubble Middle loud open"}));
    write(images + "dialogue/bf.xml",
          atlas({"BF Portrait Talk", "BF Portrait Idle", "BF Portrait Happy talk", "BF Portrait Happy wait",
                 "BF Portrait Worried talk", "BF Portrait Worried wait"}));
  }
  static void write(const std::string& path, const std::string& text) {
    fuzz::check(platform::FileSystem::writeText(path, text), "an atlas is written");
  }
};

// A dialogue whose every line is spoken by the portrait under test.
constexpr const char* kSpokenByTheInput = R"({"dialogue": [
  {"portrait": "input", "expression": "talk", "text": "first line", "speed": 0.05},
  {"portrait": "input", "boxState": "angry", "text": "second", "speed": 0},
  {"portrait": "input", "text": "third"}]})";

void checkPortraits(const DialogueBoxMorva& box) {
  for (const Ref<DialogueCharacter>& c : box.arrayCharacters) {
    if (!c) continue;
    fuzz::check(std::isfinite(c->get_x()) && std::isfinite(c->get_y()), "a portrait stands at a finite place");
    fuzz::check(std::isfinite(c->scale->get_x()) && std::isfinite(c->scale->get_y()), "a portrait's scale is finite");
    fuzz::check(std::isfinite(c->startingPos), "a portrait rests at a finite place");
  }
}

// Every line started in turn, as accept would start them, with frames of
// the box between.
void play(const Dynamic& dialogue) {
  auto box = make<DialogueBoxMorva>(dialogue);
  checkPortraits(*box);
  int32_t started = 0;
  for (int frame = 0; frame < 3; ++frame) box->update(1.0 / 60);
  while (box->currentText < box->dialogueList.get("dialogue").length() && started < 8) {
    box->startNextDialog();
    ++started;
    for (int frame = 0; frame < 3; ++frame) box->update(0.25);
    checkPortraits(*box);
  }
  box->destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  fuzz::engineReady();
  static Folders folders;
  const std::string_view text = fuzz::text(data, size);

  Loaded<Dynamic> record = content::parseJson(text, "fuzz.json");
  if (record && record->isRecord()) play(*record);

  fuzz::check(platform::FileSystem::writeBytes(folders.root + "/mods/images/dialogue/input.json", data, size),
              "the portrait file is written");
  play(Json::parse(kSpokenByTheInput));
  return 0;
}
