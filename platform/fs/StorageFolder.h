#pragma once
// The per-user folder where the program keeps its data: below the user's
// data folder ($XDG_DATA_HOME, else ~/.local/share, on Linux; the roaming
// application-data folder on Windows), in company/application.

#include <string>
#include <string_view>

namespace platform {

class StorageFolder {
 public:
  // The user's data folder itself, without a trailing separator; empty
  // when it cannot be found.
  static std::string userDataRoot();
  // userDataRoot + "/" + company + "/" + application + "/" (ending with the
  // separator). Names holding a separator, "..", ":" or a control character
  // are refused with a diagnostic and replaced by "_". The folder is not
  // created. Empty when there is no user data folder.
  static std::string applicationStorageDirectory(std::string_view company,
                                                 std::string_view application);
  // Same, and creates the folder; empty when it cannot be created.
  static std::string ensureApplicationStorageDirectory(std::string_view company,
                                                       std::string_view application);

  // A folder name from the program's configuration (a company, an
  // application): the name itself, or "_" with a diagnostic when it holds a
  // separator, "..", ":" or a control character, or is empty or ".".
  static std::string checkedFolderName(std::string_view name);

  // Replaces the user data folder (tests point it at a temporary folder);
  // an empty text restores the system's one.
  static void setUserDataRootOverride(const std::string& path);
};

}  // namespace platform
