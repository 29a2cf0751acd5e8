// Each engine test runs between a set-up and a tear-down of the engine's and
// the add-ons' class lists, so the tests pass in any order in one process.

#include "tests/fixtures/ClassIsolation.h"

#include "engine/EngineClasses.h"
#include "engine/addons/AddonClasses.h"

namespace {
const bool kIsolated = installClassIsolation({engineClasses(), addonClasses()});
}  // namespace
