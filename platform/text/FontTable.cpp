/*
 * Maps font names and content file names to sets of bundled face files. Both lookups scan one
 * constant table from the top and return the first entry that matches, ignoring ASCII case. The
 * table and its strings are constants with static storage, so returned pointers, references and
 * spans stay valid for the whole run. Nothing here opens a file: the names are only handed on for
 * loading.
 */
#include "platform/text/FontTable.h"

#include <array>

namespace platform::text {

namespace {

// The slots of each set are regular, bold, italic and bold italic, in that order.
constexpr FaceFiles kDejaVuSans{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                "DejaVuSans-BoldOblique.ttf"};
// For fonts that are bold by themselves: the regular slot already holds the bold file, so plain
// text comes out bold, and asking for bold changes nothing.
constexpr FaceFiles kDejaVuSansBold{"DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf",
                                    "DejaVuSans-BoldOblique.ttf", "DejaVuSans-BoldOblique.ttf"};
// Here the regular and italic slots share the oblique file, so plain text is oblique and bold adds
// only weight.
constexpr FaceFiles kDejaVuSansOblique{"DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf",
                                       "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};
constexpr FaceFiles kDejaVuSansBoldOblique{"DejaVuSans-BoldOblique.ttf", "DejaVuSans-BoldOblique.ttf",
                                           "DejaVuSans-BoldOblique.ttf", "DejaVuSans-BoldOblique.ttf"};
// Bold of the light face is the normal weight, one step up. With these slots pickStyle slants the
// ExtraLight file for italic, as that slot is null, but uses the real oblique file for bold
// italic.
constexpr FaceFiles kDejaVuSansLight{"DejaVuSans-ExtraLight.ttf", "DejaVuSans.ttf",
                                     nullptr, "DejaVuSans-Oblique.ttf"};
constexpr FaceFiles kDejaVuSerif{"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf",
                                 "DejaVuSerif-BoldItalic.ttf"};
constexpr FaceFiles kDejaVuMono{"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                                "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"};
constexpr FaceFiles kLiberationSans{"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                    "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"};
constexpr FaceFiles kLiberationSansBold{"LiberationSans-Bold.ttf", "LiberationSans-Bold.ttf",
                                        "LiberationSans-BoldItalic.ttf", "LiberationSans-BoldItalic.ttf"};
// No italic files: in pickStyle, italic slants the regular face and bold italic slants the bold
// one.
constexpr FaceFiles kNotoMono{"NotoSansMono-Regular.ttf", "NotoSansMono-Bold.ttf", nullptr, nullptr};

// Device fonts first; then the engine's two fonts, the game's twelve, and
// the widget library's face in its four style files.
constexpr std::array<FontTableEntry, 21> kTable{{
    {"_sans", "sans|sans-serif", "", kDejaVuSans, true},
    {"_serif", "serif|Times New Roman|Times", "", kDejaVuSerif, true},
    {"_typewriter", "monospace|Courier New|Courier", "", kDejaVuMono, true},
    {"Nokia Cellphone FC Small", "nokiafc22|Nokia Cellphone FC", "nokiafc22.ttf", kDejaVuSans, false},
    {"Monsterrat", "Montserrat|monsterrat", "monsterrat.ttf", kLiberationSans, false},
    {"Arial", "", "arial.ttf", kLiberationSans, false},
    {"Arimo Bold", "", "Arimo-Bold.ttf", kLiberationSansBold, false},
    {"Arimo Regular", "Arimo", "Arimo-Regular.ttf", kLiberationSans, false},
    {"Finger Paint Regular", "Finger Paint", "FingerPaint-Regular.ttf", kDejaVuSansBold, false},
    {"Gotham", "", "gotham.ttf", kDejaVuSans, false},
    {"Microsoft Sans Serif", "micross", "micross.ttf", kLiberationSans, false},
    {"Pixel Arial 11 Bold", "pixel|Pixel Arial 11", "pixel.otf|pixel.ttf", kDejaVuSansBold, false},
    {"Source Sans Pro Bold", "", "SourceSansPro-Bold.ttf", kLiberationSansBold, false},
    {"Source Sans Pro Light", "", "SourceSansPro-Light.ttf", kDejaVuSansLight, false},
    {"Tahoma", "", "tahoma.ttf", kDejaVuSans, false},
    {"Tahoma Bold", "", "tahomabd.ttf|tahoma bold.ttf", kDejaVuSansBold, false},
    {"VCR OSD Mono", "vcr", "vcr.ttf", kNotoMono, false},
    {"Bitstream Vera Sans", "vera", "vera.ttf|Vera.ttf", kDejaVuSans, false},
    {"Bitstream Vera Sans Bold", "verab", "verab.ttf|VeraBd.ttf", kDejaVuSansBold, false},
    {"Bitstream Vera Sans Oblique", "verai", "verai.ttf|VeraIt.ttf", kDejaVuSansOblique, false},
    {"Bitstream Vera Sans Bold Oblique", "veraz", "veraz.ttf|VeraBI.ttf", kDejaVuSansBoldOblique, false},
}};

// The order matters, as FaceLibrary::defaultFace tries these from first to last when the default
// entry's regular face does not load. A file newly named in a set above must be added here too,
// and the array size raised with it, for the list to stay complete.
constexpr std::array<const char*, 19> kFiles{
    "DejaVuSans.ttf",          "DejaVuSans-Bold.ttf",         "DejaVuSans-Oblique.ttf",
    "DejaVuSans-BoldOblique.ttf", "DejaVuSans-ExtraLight.ttf", "DejaVuSerif.ttf",
    "DejaVuSerif-Bold.ttf",    "DejaVuSerif-Italic.ttf",      "DejaVuSerif-BoldItalic.ttf",
    "DejaVuSansMono.ttf",      "DejaVuSansMono-Bold.ttf",     "DejaVuSansMono-Oblique.ttf",
    "DejaVuSansMono-BoldOblique.ttf", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
    "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf", "NotoSansMono-Regular.ttf",
    "NotoSansMono-Bold.ttf",
};

// Changes only A to Z, whatever the locale; other bytes, such as those of UTF-8 letters, must
// match exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameText(std::string_view a, std::string_view b) {
  // Equal lengths also keep b[i] in range in the loop.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Compares whole items, never parts. For "sans|sans-serif" and "Sans-Serif", the first item fails
// on length, five characters are removed, and the rest matches. An empty list matches nothing.
bool inList(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    const size_t bar = list.find('|');
    // With no bar left, bar is npos and substr takes all that remains, so the last item needs no
    // case of its own.
    if (sameText(list.substr(0, bar), name)) return true;
    if (bar == std::string_view::npos) break;
    list.remove_prefix(bar + 1);
  }
  return false;
}

}  // namespace

std::span<const FontTableEntry> fontTable() { return kTable; }

const FontTableEntry* findFontByName(std::string_view name) {
  if (name.empty()) return nullptr;
  // Own name and aliases are tested entry by entry, so an earlier entry's alias wins over a later
  // entry's name. "times" finds "_serif" through its aliases.
  for (const FontTableEntry& e : kTable)
    if (sameText(e.fontName, name) || inList(e.aliases, name)) return &e;
  return nullptr;
}

const FontTableEntry* findFontByFile(std::string_view path) {
  // Either kind of slash ends a folder: "assets/fonts/VCR.ttf" gives "VCR.ttf", which finds "VCR
  // OSD Mono". A path without a slash is taken whole, and one that ends in a slash leaves no file
  // name and gives null.
  const size_t slash = path.find_last_of("/\\");
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (file.empty()) return nullptr;
  for (const FontTableEntry& e : kTable)
    if (inList(e.files, file)) return &e;
  return nullptr;
}

// Tied to position: "_sans" has to stay the first row of the table, or the fallback font changes.
const FontTableEntry& defaultFontEntry() { return kTable[0]; }

std::span<const char* const> bundledFaceFiles() { return kFiles; }

}  // namespace platform::text
