/*
 * Builds fonts from files, bytes or a built-in table, keeps the registered ones by name, and turns
 * a name plus bold and italic flags into a face to draw with. The constructors attach a table
 * entry, a face read from the font's own data, or both, and `resolveFace` later uses that to
 * decide where the style faces come from. Registry and resolution cache share one static object,
 * so a change to the registered fonts must also empty the cache.
 */
#include "platform/Font.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/text/FaceLibrary.h"
#include "platform/text/FontTable.h"
#include "runtime/Trace.h"

namespace platform {

using text::FaceLibrary;
using text::FontFace;
using text::FontTableEntry;
using text::ResolvedFace;

namespace {

// The combined case is tested first, else a bold italic face would be reported as plain bold. Null
// counts as regular.
FontStyle styleOf(const FontFace* face) {
  if (!face) return FontStyle::REGULAR;
  if (face->isBold() && face->isItalic()) return FontStyle::BOLD_ITALIC;
  if (face->isBold()) return FontStyle::BOLD;
  if (face->isItalic()) return FontStyle::ITALIC;
  return FontStyle::REGULAR;
}

}  // namespace

// Stays outside the unnamed namespaces: the friend declaration in `Font` names
// `platform::FontAccess`, and a struct of that name inside one would be another type without
// access.
struct FontAccess {
  static const FontTableEntry* entry(const Font& f) {
    return static_cast<const FontTableEntry*>(f.tableEntry_);
  }
  static void setEntry(Font& f, const FontTableEntry* e) { f.tableEntry_ = e; }
  static bool ownFace(const Font& f) { return f.ownFace_; }
  // Face, style and flag change together; the flag later stops `resolveFace` from going back to
  // the table's faces.
  static void setOwnFace(Font& f, FontFace* face) {
    f.face_ = face;
    f.fontStyle_ = styleOf(face);
    f.ownFace_ = true;
  }
  static void setFace(Font& f, FontFace* face) { f.face_ = face; }
  static void setLoaded(Font& f, bool v) { f.loaded_ = v; }
  static void setStyle(Font& f, FontStyle s) { f.fontStyle_ = s; }
  static void setType(Font& f, FontType t) { f.fontType_ = t; }
};

namespace {

// Folds ASCII letters only, other bytes pass unchanged. The loop in `resolveFace` must fold the
// same way, or its names would miss the keys made here.
std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// `fonts` holds the references and `byName` bare pointers to the same objects, so an entry may not
// stay in `byName` once its font has left `fonts`.
struct Registry {
  std::vector<Ref<Font>> fonts;
  std::unordered_map<std::string, Font*> byName;  // lower-cased names
  // Resolutions already made: key = lower-cased name + style bits.
  std::unordered_map<std::string, ResolvedFace> resolved;
  // Holds names without style bits, so a missing name asked for in regular and in bold is reported
  // once.
  std::unordered_set<std::string> reportedMissing;
  std::string probe;  // the key of the last look-up (keeps its capacity)
};

Registry& registry() {
  static Registry r;
  return r;
}

ResolvedFace resolveEntry(const FontTableEntry& e, bool bold, bool italic) {
  FaceLibrary& lib = FaceLibrary::instance();
  FontFace* regular = lib.bundled(e.faces.regular);
  if (!regular) regular = lib.defaultFace();
  // When the table gives one file for both regular and bold, a bold request draws that face
  // unchanged: the embolden flag is cleared below. The null checks come first because a
  // string_view can't be built from a null pointer.
  const bool sameBold = e.faces.bold && e.faces.regular && std::string_view(e.faces.bold) == e.faces.regular;
  ResolvedFace r = text::pickStyle(regular, bold ? lib.bundled(e.faces.bold) : nullptr,
                                   italic ? lib.bundled(e.faces.italic) : nullptr,
                                   bold && italic ? lib.bundled(e.faces.boldItalic) : nullptr, bold, italic);
  if (sameBold) r.emboldenFlag = false;
  return r;
}

// A content path of a font file: relative, under assets/ or mods/, no "..".
bool isContentFontPath(std::string_view name) {
  if (name.size() < 5) return false;
  const std::string low = lowered(name);
  if (!(low.ends_with(".ttf") || low.ends_with(".otf"))) return false;
  if (!(low.starts_with("assets/") || low.starts_with("mods/"))) return false;
  // A backslash could hide a ".." from the split on '/' below, and a zero byte would end the path
  // early for C file calls.
  if (low.find('\\') != std::string::npos || low.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= low.size()) {
    const size_t slash = low.find('/', start);
    // Without a further slash the count is huge and substr clamps it to the end. Whole parts are
    // compared: "assets/../a.ttf" is refused, "assets/a..b.ttf" passes.
    const std::string_view part = std::string_view(low).substr(start, slash - start);
    if (part == ".." || part == ".") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

void fillFromFace(Font& font, FontFace* face, const std::string& origin, std::string_view error) {
  FontAccess::setFace(font, face);
  if (face) {
    font.setFontName(face->fullName());
    FontAccess::setStyle(font, styleOf(face));
    return;
  }
  BT_TRACE("Font " + origin + ": " + std::string(error) + "; using the default face");
  FontAccess::setLoaded(font, false);
  FontAccess::setFace(font, FaceLibrary::instance().defaultFace());
  // The font is named after its file: "mods/x/Foo.ttf" gives "Foo". A dot in first place is kept,
  // so the name doesn't become empty.
  const size_t slash = origin.find_last_of('/');
  std::string stem = origin.substr(slash == std::string::npos ? 0 : slash + 1);
  const size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  font.setFontName(stem);
}

Ref<Font> fromEntry(const FontTableEntry& e) {
  Ref<Font> f = make<Font>();
  f->setFontName(std::string(e.fontName));
  // Only the address is kept, so the entry must outlive the font.
  FontAccess::setEntry(*f, &e);
  ResolvedFace r = resolveEntry(e, false, false);
  FontAccess::setFace(*f, r.face);
  FontAccess::setStyle(*f, styleOf(r.face));
  FontAccess::setType(*f, e.device ? FontType::DEVICE : FontType::EMBEDDED);
  return f;
}

// A font of the table made from one of its files: it draws with the file's
// own face when that reads (`own`), else with the table's bundled face.
Ref<Font> tableFont(const FontTableEntry& e, FontFace* own, const std::string& origin, const std::string& error) {
  // The table's name stays even when the file's own face is used. An empty `error` without a face
  // means no read was tried, and the fallback goes unreported.
  Ref<Font> f = fromEntry(e);
  if (own)
    FontAccess::setOwnFace(*f, own);
  else if (!error.empty())
    BT_TRACE("Font " + origin + ": " + error + "; using the bundled face of " + f->fontName());
  return f;
}

}  // namespace

Ref<Font> Font::fromTable(const std::string& name) {
  const FontTableEntry* e = text::findFontByName(name);
  return e ? fromEntry(*e) : nullptr;
}

Ref<Font> Font::fromFile(const std::string& path) {
  std::string error;
  if (const FontTableEntry* e = text::findFontByFile(path)) {
    // An absent file is never handed to the library, so `error` stays empty and the bundled face
    // is used without a diagnostic.
    FontFace* own = FileSystem::isFile(path) ? FaceLibrary::instance().fromFile(path, error) : nullptr;
    return tableFont(*e, own, path, error);
  }
  Ref<Font> f = make<Font>();
  FontFace* face = FaceLibrary::instance().fromFile(path, error);
  fillFromFace(*f, face, path, error);
  return f;
}

Ref<Font> Font::fromBytes(std::vector<uint8_t> bytes, const std::string& origin) {
  std::string error;
  if (const FontTableEntry* e = text::findFontByFile(origin)) {
    FontFace* own = bytes.empty() ? nullptr : FaceLibrary::instance().fromBytes(std::move(bytes), origin, error);
    return tableFont(*e, own, origin, error);
  }
  Ref<Font> f = make<Font>();
  FontFace* face = FaceLibrary::instance().fromBytes(std::move(bytes), origin, error);
  fillFromFace(*f, face, origin, error);
  return f;
}

void Font::registerFont(const Ref<Font>& font) {
  if (!font) return;
  Registry& r = registry();
  const std::string key = lowered(font->fontName());
  auto it = r.byName.find(key);
  if (it != r.byName.end()) {
    Font* old = it->second;
    // Dropping the old font may free it, leaving its pointer in `byName` dangling until the
    // assignment below replaces it. Registering the same font again moves it to the end.
    r.fonts.erase(std::remove_if(r.fonts.begin(), r.fonts.end(),
                                 [old](const Ref<Font>& f) { return f.get() == old; }),
                  r.fonts.end());
  }
  r.fonts.push_back(font);
  r.byName[key] = font.get();
  // Cached results may name the replaced font's face, or the default for a name that is known only
  // now.
  r.resolved.clear();
}

std::vector<Ref<Font>> Font::enumerateFonts(bool deviceFonts) {
  std::vector<Ref<Font>> out = registry().fonts;
  if (deviceFonts)
    for (const FontTableEntry& e : text::fontTable())
      if (e.device) out.push_back(fromEntry(e));
  return out;
}

void Font::clearRegistered() {
  Registry& r = registry();
  r.fonts.clear();
  r.byName.clear();
  r.resolved.clear();
  // A name reported as unknown may have been registered meanwhile: once the
  // registry is empty again, the first use of it is reported again.
  r.reportedMissing.clear();
}

namespace text {

ResolvedFace resolveFace(std::string_view name, bool bold, bool italic) {
  Registry& r = registry();
  // Built in a kept buffer: a text laid out again looks its face up here
  // every time, and allocates nothing for a name it resolved before.
  std::string& probe = r.probe;
  probe.clear();
  for (char c : name) probe.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  probe.push_back('\x01');
  // The last character holds the style: regular '0', bold '1', italic '2', both '3'. "Arial" in
  // bold italic becomes "arial", the separator, then '3'.
  probe.push_back(static_cast<char>('0' + (bold ? 1 : 0) + (italic ? 2 : 0)));
  auto it = r.resolved.find(probe);
  if (it != r.resolved.end()) return it->second;
  // A copy, because the key is moved into the cache at the end and the kept buffer would lose its
  // capacity.
  std::string key = probe;

  // Cuts off separator and style digit, leaving the lower-cased name. It views `key`, so it can't
  // be used once `key` is moved.
  const std::string_view lookup = std::string_view(key).substr(0, key.size() - 2);
  ResolvedFace out;
  // A registered font draws with its own face, or with its table entry's.
  auto fromRegistered = [&](const Font& font) {
    const FontTableEntry* e = FontAccess::entry(font);
    // Resolving the entry again gives the table's separate bold and italic files a chance; a
    // font's own face is the only one it has.
    if (e && !FontAccess::ownFace(font)) return resolveEntry(*e, bold, italic);
    return pickStyle(font.face(), nullptr, nullptr, nullptr, bold, italic);
  };
  const FontTableEntry* entry = findFontByName(name);
  if (!entry && name.find('.') != std::string_view::npos) entry = findFontByFile(name);
  // A registered name wins over a table entry of the same name.
  auto reg = r.byName.find(std::string(lookup));
  if (reg != r.byName.end()) {
    out = fromRegistered(*reg->second);
  } else if (entry) {
    // Any name of a table font selects the font registered under the table's
    // name (the game's own file) when there is one.
    auto named = r.byName.find(lowered(entry->fontName));
    // With the file's font registered as "VCR OSD Mono", asking for "vcr.ttf" finds the table
    // entry, then "vcr osd mono" in the registry, and so draws with the registered font.
    out = named != r.byName.end() ? fromRegistered(*named->second) : resolveEntry(*entry, bold, italic);
  } else {
    FontFace* face = nullptr;
    std::string error = "not a known font";
    if (isContentFontPath(name)) {
      // The content folder is the root: a link in it may not lead outside.
      auto file = ContentPath::resolveGamePath(name);
      if (file) face = FaceLibrary::instance().fromFile(*file, error);
      else error = "its path is refused";
    }
    if (face) {
      out = pickStyle(face, nullptr, nullptr, nullptr, bold, italic);
    } else {
      // `insert` reports true only for a name not yet in the set, so later styles of it fall back
      // silently.
      if (r.reportedMissing.insert(std::string(lookup)).second)
        BT_TRACE("Font \"" + std::string(name) + "\": " + error + "; using " +
              std::string(defaultFontEntry().fontName));
      out = resolveEntry(defaultFontEntry(), bold, italic);
    }
  }
  // Fallbacks are cached too: a font file that appears later is not tried for this name and style
  // until the cache is cleared.
  r.resolved.emplace(std::move(key), out);
  return out;
}

}  // namespace text

}  // namespace platform
