// JSON text (charts, characters, stages, weeks, mod metadata) read into
// dynamic values: bad text raises an Error, never crashes; what was read
// writes back as text that reads back, and after that one round the text is
// stable (the first round may normalise: -0.0 is written as -0, which reads
// back as the integer 0).
#include <string>

#include "runtime/Error.h"
#include "runtime/Json.h"
#include "tests/fuzz/Fuzz.h"

namespace {
std::string readAndWrite(std::string_view text) {
  try {
    return Json::stringify(Json::parse(text), "\t");
  } catch (const Error&) {
    fuzz::check(false, "the writer's text reads back");
  }
  return {};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  std::string written;
  try {
    written = Json::stringify(Json::parse(fuzz::text(data, size)), "\t");
  } catch (const Error&) {
    return 0;
  }
  const std::string normal = readAndWrite(written);
  fuzz::check(readAndWrite(normal) == normal, "text written from what was read is stable after one round");
  return 0;
}
