#include "source/shaders/ScreenFilterSource.h"

namespace screen_filter {

std::string readingTexelsStraight(std::string source) {
  const std::string definition = "vec4 engine_texture2D(", call = "engine_texture2D(", plain = "texture2D(";
  // Calls only: the function's own definition (in the engine's header) stays.
  for (size_t at = source.find(call); at != std::string::npos; at = source.find(call, at)) {
    if (at >= 5 && source.compare(at - 5, definition.size(), definition) == 0) {
      at += call.size();
      continue;
    }
    source.replace(at, call.size(), plain);
    at += plain.size();
  }
  return source;
}

}  // namespace screen_filter
