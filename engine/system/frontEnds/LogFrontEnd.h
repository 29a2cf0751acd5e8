#pragma once
// `FlxG.log`: the entry point to the debugger's log, which this program
// never shows, so logging calls accept their arguments and do nothing. What
// it does decide is where diagnostic traces go: to the standard routine (one
// line on standard output), or, with `redirectTraces`, into this front end,
// where they are dropped.

#include "runtime/ReflectDecl.h"
#include "runtime/Dynamic.h"
#include "runtime/Trace.h"

class LogFrontEnd : public Object {
  BT_CLASS(LogFrontEnd, Object)
  // The trace routine in force when this front end was made.
  TraceFunction _standardTraceFunction;

 public:
  LogFrontEnd();

  bool get_redirectTraces() const { return redirectTraces_; }

  void add(const Dynamic& data);
  void warn(const Dynamic& data);
  void error(const Dynamic& data);
  void notice(const Dynamic& data);
  void advanced(const Dynamic& data, const Dynamic& style = Dynamic(), bool fireOnce = false);
  void clear();
  // The routine installed while traces are redirected: drops the trace.
  static void processTraceData(std::string_view message, const TracePos* pos);
  bool set_redirectTraces(bool redirect);

 private:
  // Written by set_redirectTraces, which also swaps the trace function, and
  // by the plain by-name store.
  bool redirectTraces_ = false;
};
