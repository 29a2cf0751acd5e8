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
// with a parsed value, which it may refuse in turn.
//
// The dialog object belongs to this one: `close` (and the destructor)
// detach the handlers and drop it, so an answer that comes after the editor
// has gone reaches nobody.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/FileReference.h"
#include "runtime/Dynamic.h"

class EditorFileDialog {
 public:
  using Say = std::function<void(const std::string&)>;
  using Take = std::function<void(const Dynamic& parsed, const std::string& fileName)>;

  explicit EditorFileDialog(Say say);
  ~EditorFileDialog();
  EditorFileDialog(const EditorFileDialog&) = delete;
  EditorFileDialog& operator=(const EditorFileDialog&) = delete;

  // A dialog is open.
  explicit operator bool() const { return static_cast<bool>(file_); }
  platform::FileReference* get() const { return file_.get(); }

  // The open dialog with the one type "JSON"; `what` names the kind of file
  // in the words said while it is open. A chosen file longer than
  // `maxBytes` is refused before it is read.
  void load(const std::string& what, Take take, size_t maxBytes = kMaxFileBytes);
  // The save dialog for `text` with `name` proposed.
  void save(std::string text, const std::string& name);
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
  Ref<platform::FileReference> file_;
  bool loading_ = false;
  size_t maxBytes_ = 0;
};
