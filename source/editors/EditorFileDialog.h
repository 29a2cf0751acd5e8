#pragma once
// An asset editor's file dialogs: the desktop's open dialog for a JSON file
// and its save dialog for the editor's file text, one at a time. Every
// outcome is said in words through the editor's `say` (which shows it on
// screen and writes it as a diagnostic line); an open or save asked for
// while a dialog is open is refused in words and changes nothing.
//
// A chosen file is read with a bound on its size and parsed by the content
// reader before the editor sees it: a file that cannot be read or parsed is
// refused ("Problem loading file: ..."), and the editor's `take` runs only
// with a parsed value, which it may refuse in turn; a refused file leaves
// what the editor has open as it was.
//
// A save ends "Saved <path>", "Save cancelled." or "Could not save: ...";
// what was being saved stays in the editor either way. An editor that can
// write the file itself when no file chooser answers says so in its save's
// hooks, and is told when its text has been written.
//
// The dialog object belongs to this one: `close` (and the destructor)
// detach the handlers and drop it, so an answer that comes after the editor
// has gone reaches nobody.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/FileReference.h"
#include "runtime/Dynamic.h"

class EditorFileDialog {
 public:
  using Say = std::function<void(const std::string&)>;
  // The parsed file, its name, and its text as read.
  using Take = std::function<void(const Dynamic& parsed, const std::string& fileName, std::string_view text)>;
  // The path written, or the problem in words.
  using Written = std::variant<std::string, std::string>;

  struct SaveHooks {
    // Runs with the text once a file holds it.
    std::function<void(const std::string& text)> saved;
    // When set, writes the text itself as `name` when no file chooser
    // answers the save dialog.
    std::function<Written(const std::string& name, const std::string& text)> withoutChooser;
  };

  explicit EditorFileDialog(Say say);
  ~EditorFileDialog();
  EditorFileDialog(const EditorFileDialog&) = delete;
  EditorFileDialog& operator=(const EditorFileDialog&) = delete;

  // A dialog is open.
  explicit operator bool() const { return static_cast<bool>(file_); }
  platform::FileReference* get() const { return file_.get(); }

  // The open dialog with the one type "JSON"; `what` names the kind of file
  // in the words said while it is open. A chosen file longer than
  // `maxBytes` is refused before it is read. False (and said) when a dialog
  // is open already.
  bool load(const std::string& what, Take take, size_t maxBytes = kMaxFileBytes);
  // The save dialog for `text` with `name` proposed; false as `load`.
  bool save(std::string text, const std::string& name, SaveHooks hooks = {});
  // Gives the open dialog up (nothing when none is open).
  void close();

  // The name a loaded file is spoken of by: its file name without ".json".
  static std::string shownName(const std::string& fileName);

  // The longest file an editor opens unless it asks for less.
  static const size_t kMaxFileBytes;

 private:
  bool free();
  void onSelect(platform::Event& event);
  void onLoadCancel(platform::Event& event);
  void onLoadError(platform::Event& event);
  void onSaveComplete(platform::Event& event);
  void onSaveCancel(platform::Event& event);
  void onSaveError(platform::Event& event);

  Say say_;
  Take take_;
  SaveHooks hooks_;
  std::string saveName_;
  std::string saveText_;
  Ref<platform::FileReference> file_;
  bool loading_ = false;
  size_t maxBytes_ = 0;
};
