// JSON text (charts, characters, stages, weeks, mod metadata) read into
// dynamic values: bad text raises an Error, never crashes; what was read
// writes back as text that reads back to the same value.
#include <string>

#include "runtime/Error.h"
#include "runtime/Json.h"
#include "tests/fuzz/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  Dynamic value;
  try {
    value = Json::parse(fuzz::text(data, size));
  } catch (const Error&) {
    return 0;
  }
  const std::string written = Json::stringify(value, "\t");
  Dynamic again;
  try {
    again = Json::parse(written);
  } catch (const Error&) {
    fuzz::check(false, "the writer's text reads back");
  }
  fuzz::check(Json::stringify(again, "\t") == written, "a value read back writes the same text");
  return 0;
}
