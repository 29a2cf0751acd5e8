/*
 * Runs one open or save request at a time, from the press of a button to a spoken outcome. A
 * request stores its callbacks and text in members, attaches three handlers and shows the dialog;
 * control then returns to the editor until one of the handlers fires. Each handler first moves or
 * copies out what it still needs, then calls close(), which detaches the handlers and clears the
 * request, and then reports. That order matters, because close() wipes the stored callbacks, name
 * and text, and because a callback may then start a new request.
 */
#include "source/editors/EditorFileDialog.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/IOErrorEvent.h"
#include "platform/fs/FileSystem.h"
#include "source/core/ContentLoad.h"

namespace {

std::vector<platform::FileFilter> editorJsonFilter() { return {platform::FileFilter{"JSON", "json"}}; }

}  // namespace

const size_t EditorFileDialog::kMaxFileBytes = content::kMaxJsonBytes;

EditorFileDialog::EditorFileDialog(Say say) : say_(std::move(say)) {}

EditorFileDialog::~EditorFileDialog() { close(); }

// The match is on lower case: "intro.json" gives "intro", while "intro.JSON" comes back whole. The
// size test comes first because size() - 5 would wrap around on a shorter name.
std::string EditorFileDialog::shownName(const std::string& fileName) {
  if (fileName.size() >= 5 && fileName.compare(fileName.size() - 5, 5, ".json") == 0)
    return fileName.substr(0, fileName.size() - 5);
  return fileName;
}

// Must be asked before a request touches any member, since those still belong to the open dialog.
bool EditorFileDialog::free() {
  if (!file_) return true;
  // One dialog at a time: the open one still decides.
  say_("A file dialog is already open.");
  return false;
}

void EditorFileDialog::close() {
  if (!file_) return;
  using platform::Listener;
  // loading_ tells which three handlers were attached, so the two lists here must match those in
  // load() and save(). A handler missed here could still call into this object after it has gone.
  if (loading_) {
    file_->removeEventListener(platform::FileReference::SELECT, Listener(this, &EditorFileDialog::onSelect));
    file_->removeEventListener(platform::FileReference::CANCEL, Listener(this, &EditorFileDialog::onLoadCancel));
    file_->removeEventListener(platform::IOErrorEvent::IO_ERROR, Listener(this, &EditorFileDialog::onLoadError));
  } else {
    file_->removeEventListener(platform::Event::COMPLETE, Listener(this, &EditorFileDialog::onSaveComplete));
    file_->removeEventListener(platform::FileReference::CANCEL, Listener(this, &EditorFileDialog::onSaveCancel));
    file_->removeEventListener(platform::IOErrorEvent::IO_ERROR, Listener(this, &EditorFileDialog::onSaveError));
  }
  file_ = nullptr;
  take_ = nullptr;
  hooks_ = SaveHooks();
  saveName_.clear();
  saveText_.clear();
}

bool EditorFileDialog::load(const std::string& what, Take take, size_t maxBytes) {
  if (!free()) return false;
  using platform::Listener;
  loading_ = true;
  maxBytes_ = maxBytes;
  take_ = std::move(take);
  file_ = make<platform::FileReference>();
  // The handlers go on before the dialog is shown, so that no answer is missed.
  file_->addEventListener(platform::FileReference::SELECT, Listener(this, &EditorFileDialog::onSelect));
  file_->addEventListener(platform::FileReference::CANCEL, Listener(this, &EditorFileDialog::onLoadCancel));
  file_->addEventListener(platform::IOErrorEvent::IO_ERROR, Listener(this, &EditorFileDialog::onLoadError));
  file_->browse(editorJsonFilter());
  say_("Choose " + what + " to open...");
  return true;
}

void EditorFileDialog::onSelect(platform::Event&) {
  const std::string path = file_ ? file_->path() : std::string();
  const std::string fileName = file_ ? file_->name() : std::string();
  // Path, name and callback are taken out before close() drops them. maxBytes_ is not cleared
  // there, so the read below can still use it.
  Take take = std::move(take_);
  close();
  if (path.empty()) {
    say_("Problem loading file: the dialog named no file");
    return;
  }
  platform::ReadOptions bounded;
  bounded.maxSize = maxBytes_;
  platform::FileProblem problem;
  std::optional<std::string> text = platform::FileSystem::readText(path, bounded, &problem);
  if (!text) {
    say_("Problem loading file: " + fileName + ": " + problem.message());
    return;
  }
  Loaded<Dynamic> parsed = content::parseJson(*text, fileName);
  if (!parsed) {
    say_("Problem loading file: " + parsed.failure().message);
    return;
  }
  // The callback sees the text as a view of a local string, so it must copy whatever it wants to
  // keep after returning.
  if (take) take(*parsed, fileName, *text);
}

void EditorFileDialog::onLoadCancel(platform::Event&) {
  close();
  say_("Cancelled file loading.");
}

void EditorFileDialog::onLoadError(platform::Event& event) {
  auto* io = dynamic_cast<platform::IOErrorEvent*>(&event);
  close();
  say_(io && !io->text.empty() ? "Problem loading file: " + io->text : std::string("Problem loading file"));
}

bool EditorFileDialog::save(std::string text, const std::string& name, SaveHooks hooks) {
  if (!free()) return false;
  using platform::Listener;
  loading_ = false;
  hooks_ = std::move(hooks);
  saveName_ = name;
  // A second copy is kept because the dialog takes the text itself; the hooks need it once the
  // answer comes.
  saveText_ = text;
  file_ = make<platform::FileReference>();
  file_->addEventListener(platform::Event::COMPLETE, Listener(this, &EditorFileDialog::onSaveComplete));
  file_->addEventListener(platform::FileReference::CANCEL, Listener(this, &EditorFileDialog::onSaveCancel));
  file_->addEventListener(platform::IOErrorEvent::IO_ERROR, Listener(this, &EditorFileDialog::onSaveError));
  file_->save(std::move(text), name, editorJsonFilter());
  say_("Choose where to save " + name + "...");
  return true;
}

void EditorFileDialog::onSaveComplete(platform::Event&) {
  const std::string path = file_ ? file_->path() : std::string();
  SaveHooks hooks = std::move(hooks_);
  // This is the text as it was when the save was asked for, so the saved hook can tell it from
  // edits made since.
  const std::string text = std::move(saveText_);
  close();
  if (hooks.saved) hooks.saved(text);
  say_("Saved " + path);
}

void EditorFileDialog::onSaveCancel(platform::Event&) {
  close();
  say_("Save cancelled.");
}

void EditorFileDialog::onSaveError(platform::Event& event) {
  auto* io = dynamic_cast<platform::IOErrorEvent*>(&event);
  const std::string reason = io && !io->text.empty() ? io->text : std::string("the save dialog failed");
  const bool noChooser = io && io->cause == platform::IOErrorEvent::Cause::NoFileChooser;
  SaveHooks hooks = std::move(hooks_);
  const std::string name = std::move(saveName_);
  const std::string text = std::move(saveText_);
  close();
  // What was being saved stays in the editor: nothing is lost, and it can
  // be saved again.
  if (!noChooser || !hooks.withoutChooser) {
    say_("Could not save: " + reason);
    return;
  }
  const Written written = hooks.withoutChooser(name, text);
  // Both alternatives of Written are strings, so the index alone tells them apart: 0 is the path
  // written, 1 the problem.
  if (written.index() == 0) {
    if (hooks.saved) hooks.saved(text);
    say_("Saved " + std::get<0>(written) + " (no file chooser answered)");
  } else {
    say_("Could not save: " + std::get<1>(written) + " (no file chooser answered)");
  }
}
