// Script-level callbacks: managing scripts, steering the song as a whole,
// preloading, events, diagnostics, save data and text files.

#include "source/TavrelLuaCallbacks.h"

void registerScriptCallbacks(TavrelLuaCallbacks& cb) {
  cb.add("debugPrint", [](TavrelLua& host, Dynamic a, Dynamic b, Dynamic c, Dynamic d, Dynamic e) {
    std::string line;
    for (const Dynamic* v : {&a, &b, &c, &d, &e})
      if (!v->isNull()) line += v->toString();
    host.luaTrace(line, true);
  });
}
