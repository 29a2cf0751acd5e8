/*
 * Flips the `paused` flag and matches the system cursor to it; a repeated pause or resume returns
 * early.
 */
#include "engine/system/frontEnds/VCRFrontEnd.h"

#include "platform/Lib.h"
#include "runtime/Reflect.h"

bool (*VCRFrontEnd::useSystemCursor)() = nullptr;

BT_REFLECT(VCRFrontEnd, "engine.system.frontEnds.VCRFrontEnd") {
  c.ctor<>();
  c.field("paused", &VCRFrontEnd::paused);
  c.field("stepRequested", &VCRFrontEnd::stepRequested);
  c.method("pause", &VCRFrontEnd::pause);
  c.method("resume", &VCRFrontEnd::resume);
}

void VCRFrontEnd::pause() {
  if (paused) return;
  // A null hook is tested before the call and counts as false, so the cursor is shown.
  if (!(useSystemCursor && useSystemCursor())) platform::Mouse::show();
  paused = true;
}

void VCRFrontEnd::resume() {
  if (!paused) return;
  if (!(useSystemCursor && useSystemCursor())) platform::Mouse::hide();
  paused = false;
}
