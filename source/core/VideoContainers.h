#pragma once
// The containers a cut-scene may come in: the one table the video player and
// the video look-up share. Each entry gives the container's name for lines
// the player shows, the decoder's demuxer module that reads it, the file
// name endings it goes by (the look-up tries them in the table's order) and
// how its first bytes tell it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct VideoContainer {
  const char* name;
  const char* demuxer;
  std::array<std::string_view, 3> extensions;  // without the dot; empty ones unused
  // `head` holds the file's first kVideoHeadBytes (zeros past its end) and
  // `size` how many of them the file has.
  bool (*matches)(const uint8_t* head, size_t size);
};

// How many of a file's first bytes tell its container.
inline constexpr size_t kVideoHeadBytes = 512;

std::span<const VideoContainer> videoContainers();
// The container the first bytes show; null for none of the table's.
const VideoContainer* videoContainerOf(const uint8_t* head, size_t size);
// "MP4, Ogg, ..." for lines that list what plays.
std::string videoContainerNames();
