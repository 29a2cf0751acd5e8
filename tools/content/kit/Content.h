#pragma once
// Where a content program writes: the content root (the folder holding
// assets/, as the game looks it up) and the program's preview folder, both
// taken from its two arguments. Every file is written whole (through a
// temporary file and a rename) and only when its bytes change, so that an
// unchanged output keeps its time stamp and nothing after it runs again.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class BitmapData;
}

namespace kit {

// The asset library a key is asked for in, which decides the folder it must
// sit in: no library (and "preload") look in assets/, "shared" only in
// assets/shared/.
enum class Library { Default, Shared };

// "assets/images/<key>.png" or "assets/shared/images/<key>.png".
std::string imagePath(std::string_view key, Library library = Library::Default);
// "assets/sounds/<key>.ogg" or "assets/shared/sounds/<key>.ogg".
std::string soundPath(std::string_view key, Library library = Library::Default);
// "assets/music/<key>.ogg" or "assets/shared/music/<key>.ogg".
std::string musicPath(std::string_view key, Library library = Library::Default);

class Content {
 public:
  // `<program> <content root> <preview folder>`; prints a usage line and
  // exits with status 2 when the arguments are wrong.
  static Content fromArgs(const char* program, int argc, char** argv);
  Content(std::string program, std::string root, std::string previews);

  const std::string& root() const { return root_; }
  const std::string& previews() const { return previews_; }

  // Writes `bytes` to <root>/<relative>, creating its folders. `relative`
  // is a plain relative path ("assets/images/ready.png"): absolute paths and
  // ".." parts are refused as a failure, as is an empty file.
  void write(std::string_view relative, std::span<const uint8_t> bytes);
  void writeText(std::string_view relative, std::string_view text);
  void writePng(std::string_view relative, const platform::BitmapData& bitmap);
  // Writes <preview folder>/<name>.png.
  void writePreview(std::string_view name, const platform::BitmapData& bitmap);

  // Records a failure (and prints it on standard error with the program's
  // name); the program then ends with status 1.
  void fail(std::string_view message);
  bool failed() const { return failures_ > 0; }
  // Ends the program's work: when nothing failed, the files under the root
  // that its last run wrote and this run did not are deleted (so a renamed
  // or dropped asset does not linger in the tree and its manifest), and this
  // run's list is kept for the next (<root>/.written/<program>.txt). Returns
  // the exit status: 0 when nothing failed.
  int finish();

 private:
  void writeFile(const std::string& path, std::span<const uint8_t> bytes);
  void forgetStaleFiles();

  std::string program_, root_, previews_;
  int failures_ = 0;
  std::vector<std::string> written_;  // relative paths under the root, in order
};

}  // namespace kit
