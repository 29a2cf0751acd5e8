#include "source/core/VideoContainers.h"

#include <cstring>

namespace {

bool at(const uint8_t* head, size_t offset, const char* text) {
  return std::memcmp(head + offset, text, std::strlen(text)) == 0;
}

// A demuxer named for a media is forced: it takes the file without checking
// its kind, so an entry must only match files really in its container (a
// first match that is wrong would hand the file to the wrong reader). MP4
// comes first because its names are the ones a video is looked up by first.
constexpr VideoContainer kContainers[] = {
    // ISO media files (MP4, M4V, QuickTime) start with one of these boxes.
    {"MP4", "mp4", {"mp4", "m4v", "mov"},
     [](const uint8_t* h, size_t) {
       for (const char* box : {"ftyp", "moov", "mdat", "free", "skip", "wide"})
         if (at(h, 4, box)) return true;
       return false;
     }},
    {"Ogg", "ogg", {"ogv", "ogg"}, [](const uint8_t* h, size_t) { return at(h, 0, "OggS"); }},
    {"Matroska or WebM", "mkv", {"mkv", "webm"},
     [](const uint8_t* h, size_t) { return h[0] == 0x1A && h[1] == 0x45 && h[2] == 0xDF && h[3] == 0xA3; }},
    {"AVI", "avi", {"avi"}, [](const uint8_t* h, size_t) { return at(h, 0, "RIFF") && at(h, 8, "AVI "); }},
    // An MPEG transport stream: a sync byte every 188 bytes.
    {"MPEG transport stream", "ts", {"ts"},
     [](const uint8_t* h, size_t size) { return size > 376 && h[0] == 0x47 && h[188] == 0x47 && h[376] == 0x47; }},
    {"MPEG program stream", "ps", {"mpg", "mpeg"},
     [](const uint8_t* h, size_t) { return h[0] == 0 && h[1] == 0 && h[2] == 1 && h[3] == 0xBA; }},
};

}  // namespace

std::span<const VideoContainer> videoContainers() { return kContainers; }

const VideoContainer* videoContainerOf(const uint8_t* head, size_t size) {
  if (size < 8) return nullptr;
  for (const VideoContainer& c : kContainers)
    if (c.matches(head, size)) return &c;
  return nullptr;
}

std::string videoContainerNames() {
  std::string names;
  for (const VideoContainer& c : kContainers) names += (names.empty() ? "" : ", ") + std::string(c.name);
  return names;
}
