/*
 * Finds font files, turns them into faces and hands out plain pointers to them. A bundled name is
 * looked for in each search folder, the path found goes to fromFile, which reads the file, and its
 * bytes go to fromBytes, which creates the face. faces_ owns the faces, while the maps by path,
 * origin and bundled name only point into it. pickStyle stands apart from the library: it chooses
 * among faces the caller already has.
 */
#include "platform/text/FaceLibrary.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/fs/FileSystem.h"
#include "platform/text/FontTable.h"
#include "runtime/Trace.h"

namespace platform::text {

namespace {

// Font files are read whole (the face keeps its bytes), at most 64 MB.
bool readFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  ReadOptions options;
  options.maxSize = 64u << 20;
  FileProblem problem;
  std::optional<std::vector<uint8_t>> bytes = FileSystem::readBytes(path, options, &problem);
  if (!bytes) {
    error = problem.code == ENOENT    ? "no such file"
            : problem.code == EFBIG   ? "the file is too large for a font"
                                      : problem.message();
    return false;
  }
  out = std::move(*bytes);
  return true;
}

}  // namespace

size_t FaceLibrary::glyphsCached() const {
  size_t n = 0;
  for (const auto& face : faces_) n += face ? face->glyphCacheCount() : 0;
  return n;
}

FaceLibrary& FaceLibrary::instance() {
  static FaceLibrary lib;
  return lib;
}

const std::vector<std::string>& FaceLibrary::searchFolders() {
  if (foldersKnown_) return folders_;
  // Set before the lookup, so a failed read of the link is not tried again; the list then holds
  // just the system folders.
  foldersKnown_ = true;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For a program at /opt/app/bin/prog the folders are /opt/app/bin/fonts, then /opt/app/fonts.
    const std::filesystem::path dir = exe.parent_path();
    folders_.push_back((dir / "fonts").string());
    folders_.push_back((dir.parent_path() / "fonts").string());
  }
  for (const char* sys : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation2",
                          "/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/noto"})
    folders_.push_back(sys);
  return folders_;
}

FontFace* FaceLibrary::fromBytes(std::vector<uint8_t> bytes, const std::string& origin,
                                 std::string& error) {
  // One origin can have several faces when its bytes differed between loads, hence the multimap
  // and the full comparison of the bytes.
  const auto [first, last] = byOrigin_.equal_range(origin);
  for (auto it = first; it != last; ++it)
    if (it->second->bytes() == bytes) return it->second;
  std::unique_ptr<FontFace> face = FontFace::load(std::move(bytes), origin, error);
  if (!face) return nullptr;
  // When the vector grows it moves the unique_ptrs and not the faces, so pointers already handed
  // out stay valid.
  faces_.push_back(std::move(face));
  byOrigin_.emplace(origin, faces_.back().get());
  return faces_.back().get();
}

FontFace* FaceLibrary::fromFile(const std::string& path, std::string& error) {
  auto it = byPath_.find(path);
  // A hit does not look at the file again. Failures are not stored here, so a later call reads the
  // path afresh.
  if (it != byPath_.end()) return it->second;
  std::vector<uint8_t> bytes;
  if (!readFile(path, bytes, error)) return nullptr;
  FontFace* face = fromBytes(std::move(bytes), path, error);
  if (face) byPath_.emplace(path, face);
  return face;
}

FontFace* FaceLibrary::bundled(const char* file) {
  if (!file) return nullptr;
  auto it = bundled_.find(file);
  if (it != bundled_.end()) return it->second;
  FontFace* face = nullptr;
  std::string lastError = "not found in the font folders";
  for (const std::string& folder : searchFolders()) {
    const std::string path = folder + "/" + file;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    // A file that exists but does not load leaves its reason in lastError, and the search goes on
    // to the next folder.
    face = fromFile(path, lastError);
    if (face) break;
  }
  if (!face) BT_TRACE(std::string("Font face ") + file + ": " + lastError);
  // A null is stored too, which keeps a missing face from being searched for and traced again.
  bundled_.emplace(file, face);
  return face;
}

FontFace* FaceLibrary::defaultFace() {
  const FontTableEntry& e = defaultFontEntry();
  if (FontFace* f = bundled(e.faces.regular)) return f;
  for (const char* file : bundledFaceFiles())
    if (FontFace* f = bundled(file)) return f;
  return nullptr;
}

ResolvedFace pickStyle(FontFace* regular, FontFace* bold, FontFace* italic, FontFace* boldItalic,
                       bool wantBold, bool wantItalic) {
  ResolvedFace r;
  if (wantBold && wantItalic) {
    if (boldItalic) return {boldItalic, false, false};
    // With no bold italic face the bold one is slanted, unless it is italic already; failing that,
    // the italic one is emboldened unless it is bold.
    if (bold) return {bold, false, !bold->isItalic()};
    if (italic) return {italic, !italic->isBold(), false};
  } else if (wantBold) {
    if (bold) return {bold, false, false};
  } else if (wantItalic) {
    if (italic) return {italic, false, false};
  }
  // Reached for the plain style and when no wanted face exists. A null regular gives a null face
  // with both flags false.
  r.face = regular;
  r.emboldenFlag = wantBold && regular && !regular->isBold();
  r.slant = wantItalic && regular && !regular->isItalic();
  return r;
}

}  // namespace platform::text
