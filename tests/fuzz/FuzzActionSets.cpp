// The action-set file read into action sets: hostile text gives a
// diagnostic and fewer sets, never a crash, a hang or runaway memory; what
// was read writes back to text that reads back to as many sets.
#include <string>

#include "engine/input/actions/FlxActionManager.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "tests/fuzz/Fuzz.h"

namespace {
// The limits the manager reads its file with.
bool parse(std::string_view text, Dynamic& out) {
  Json::ReadOptions options;
  options.maxBytes = FlxActionManager::MAX_FILE_BYTES;
  options.maxDepth = 16;
  try {
    out = Json::parse(std::string(text), options);
  } catch (const Error&) {
    return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  Dynamic parsed;
  if (!parse(fuzz::text(data, size), parsed)) return 0;
  auto first = make<FlxActionManager>();
  const int32_t added = first->initFromJson(parsed);
  fuzz::check(added == first->get_numSets(), "every set added is held");
  const std::string written = first->exportToJson();
  Dynamic again;
  fuzz::check(parse(written, again), "the written file reads back");
  auto second = make<FlxActionManager>();
  fuzz::check(second->initFromJson(again) == added, "the written file holds every set");
  first->destroy();
  second->destroy();
  return 0;
}
