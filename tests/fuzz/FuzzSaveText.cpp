// The save files' text format read into dynamic values: malformed text
// raises an Error, never crashes, hangs or exhausts memory; what was read
// writes back (or is refused with an Error), and what is written reads back.
#include <string>

#include "engine/util/SaveTextReader.h"
#include "engine/util/SaveTextWriter.h"
#include "runtime/Error.h"
#include "tests/fuzz/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  Dynamic value;
  try {
    value = SaveTextReader::run(std::string(fuzz::text(data, size)));
  } catch (const Error&) {
    return 0;
  }
  std::string written;
  try {
    written = SaveTextWriter::run(value);
  } catch (const Error&) {
    return 0;
  }
  try {
    (void)SaveTextReader::run(written);
  } catch (const Error&) {
    fuzz::check(false, "the writer's text reads back");
  }
  return 0;
}
