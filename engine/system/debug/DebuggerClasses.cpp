/*
 * Brings the layout enum's values and the log styles into existence at start-up; the tear-down
 * also clears console, completion, tool tip and window state that has no set-up step here.
 */
#include "engine/system/debug/DebuggerClasses.h"

#include "engine/system/debug/FlxDebugger.h"
#include "engine/system/debug/Tooltip.h"
#include "engine/system/debug/Window.h"
#include "engine/system/debug/completion/CompletionListEntry.h"
#include "engine/system/debug/console/ConsoleUtil.h"
#include "engine/system/debug/log/LogStyle.h"

void initDebuggerClasses() {
  // The layouts' shared values exist from start-up.
  btEnumOf(static_cast<FlxDebuggerLayout*>(nullptr));
  LogStyle::initClass();
}

void shutdownDebuggerClasses() {
  ConsoleUtil::shutdownClass();
  CompletionListEntry::normalBitmapData = nullptr;
  CompletionListEntry::highlightBitmapData = nullptr;
  Tooltip::shutdownClass();
  // Window numbers index the saved visibility flags, so numbering has to start again at 0.
  Window::windowAmount = 0;
  LogStyle::shutdownClass();
}
