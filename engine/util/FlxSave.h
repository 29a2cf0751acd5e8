#pragma once
// A named save slot. Binding opens the store object of that name (and local
// path); the slot's `data` is then the store object's data tree itself, and
// `flush` writes it. Failures never throw out of the slot: they become a
// false result and the `ERROR` status, whose message names the cause; the
// next flush tries again and, when it succeeds, the slot is bound again.
//
//   auto save = make<FlxSave>();
//   if (save->bind("tavrel")) { save->data.set("volume", 0.5); save->flush(); }

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class FlxSharedObject;

// The slot's status: not bound, bound to a name and path, or failed.
struct FlxSaveStatus {
  enum class Kind : int32_t { EMPTY = 0, BOUND = 1, ERROR = 2 };
  Kind kind = Kind::EMPTY;
  std::string name;                 // BOUND
  std::optional<std::string> path;  // BOUND (absent for a bind without a path)
  std::string message;              // ERROR

  static FlxSaveStatus empty() { return {}; }
  static FlxSaveStatus bound(std::string n, std::optional<std::string> p) {
    return {Kind::BOUND, std::move(n), std::move(p), {}};
  }
  static FlxSaveStatus error(std::string m) { return {Kind::ERROR, {}, std::nullopt, std::move(m)}; }

  // As an "engine.util.FlxSaveStatus" enumeration value, and back.
  Dynamic toDynamic() const;
  static bool fromDynamic(const Dynamic& d, FlxSaveStatus& out);
};

BT_ENUM(FlxSaveStatus::Kind);

class FlxSave : public Object {
  BT_CLASS(FlxSave, Object)
 public:
  FlxSave();
  ~FlxSave() override;

  Dynamic data;
  FlxSaveStatus status;
  Ref<FlxSharedObject> _sharedObject;

  bool bind(const std::optional<std::string>& name, const std::optional<std::string>& path = std::nullopt);
  bool flush(int32_t minFileSize = 0);
  bool close(int32_t minFileSize = 0);
  // Empties the data and deletes the file; false when the file could not be
  // deleted or must be kept (see FlxSharedObject).
  bool erase();
  void destroy();
  bool isEmpty() const;
  bool mergeData(const Dynamic& sourceData, bool overwrite = false, int32_t minFileSize = 0);
  bool mergeDataFrom(const std::string& name, const std::optional<std::string>& path = std::nullopt,
                     bool overwrite = false, bool eraseSave = true, int32_t minFileSize = 0);

  // The text with its first run of invalid characters replaced by "-".
  static std::string validate(const std::string& text);
  static std::string validateAndWarn(const std::string& text, const std::string& fieldId);
  static bool hasInvalidChars(const std::string& text);
  // The pattern of a run of invalid characters.
  static const char* const invalidChars;

  std::optional<std::string> get_name() const;
  std::optional<std::string> get_path() const;
  bool get_isBound() const { return status.kind == FlxSaveStatus::Kind::BOUND; }
  // Set by a bind that found a save file it could not read (unreadable, a
  // link, too large): the slot opens empty and will not replace that file,
  // and this says why. Empty otherwise.
  const std::string& get_bindWarning() const { return bindWarning_; }

 private:
  bool checkStatus() const { return get_isBound(); }
  // The status a failed flush replaced, given back when a retry succeeds.
  FlxSaveStatus bound_;
  std::string bindWarning_;
};
