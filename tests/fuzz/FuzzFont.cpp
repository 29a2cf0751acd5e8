// A font file from a mod, read from hostile bytes as a text that names
// "mods/fonts/<file>" reads it: the font is made (the default face when the
// file is no font), registered, and a field of text in it, in several sizes,
// with word wrap and without, is measured and drawn into a small picture.
// Nothing raises, crashes or hangs, and every measure is finite and from 0 up.
#include <cmath>
#include <string>

#include "platform/BitmapData.h"
#include "platform/Font.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"
#include "platform/fs/FileSystem.h"
#include "tests/fuzz/Fuzz.h"

namespace {

constexpr const char* kText = "Song 1: \"Static Signal\"\nÄÖÜ ß \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80 --- wrap me please";

void finite(double v, const char* promise) { fuzz::check(std::isfinite(v) && v >= 0, promise); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static fuzz::ScratchFolder folder("font", {"mods/fonts"});
  const std::string path = folder.root + "/mods/fonts/fuzz.ttf";
  fuzz::check(platform::FileSystem::writeBytes(path, data, size), "the font file is written");
  Ref<platform::Font> font = platform::Font::fromFile(path);
  fuzz::check(font.get() != nullptr, "a font is always made");
  platform::Font::registerFont(font);
  static const Ref<platform::BitmapData> picture = make<platform::BitmapData>(64, 32, true, 0);
  for (double size : {1.0, 16.0, 90.0}) {
    for (bool wrap : {false, true}) {
      auto field = make<platform::TextField>();
      field->setWordWrap(wrap);
      field->setMultiline(true);
      field->setWidth(120);
      field->setDefaultTextFormat(platform::TextFormat(font->fontName(), size));
      field->setText(kText);
      finite(field->textWidth(), "the text's width is finite");
      finite(field->textHeight(), "the text's height is finite");
      fuzz::check(field->numLines() >= 1, "the text has lines");
      field->renderTo(*picture);
    }
  }
  platform::Font::clearRegistered();
  return 0;
}
