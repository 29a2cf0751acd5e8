#pragma once
// Descriptive tags of a sound: read from Vorbis comments (TITLE, ARTIST, …)
// or a WAVE file's INFO list (INAM, IART, …). Missing tags are empty.

#include <string>

#include "runtime/Object.h"

namespace platform {

class ID3Info : public Object {
 public:
  std::string songName;
  std::string artist;
  std::string album;
  std::string comment;
  std::string genre;
  std::string track;
  std::string year;
};

}  // namespace platform
