#pragma once
// UI screens that record what reaches their `getEvent`, for tests that run
// the real UI state and sub-state classes in a game: each entry notes the
// event and what the screen looked like when it came (whether a sub-state
// was open or requested), and `onEvent` lets a test act from inside the
// call.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UITestEnv.h"
#include "engine/addons/ui/FlxUIState.h"
#include "engine/addons/ui/FlxUISubState.h"

namespace uitest {

struct HeardEvent {
  std::string name;
  Dynamic sender, data;
  Ref<DynArray> params;
  bool subStatePending = false;  // a sub-state open or requested then
};

template <class Base>
class Recording : public Base {
 public:
  using Base::Base;
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override {
    heard.push_back({name, sender, data, params, this->subState || this->_requestSubStateReset});
    if (onEvent) onEvent(heard.back());
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const HeardEvent& e : heard) out.push_back(e.name);
    return out;
  }
  std::vector<HeardEvent> heard;
  std::function<void(const HeardEvent&)> onEvent;
};

using RecordingUIState = Recording<FlxUIState>;
using RecordingUISubState = Recording<FlxUISubState>;

}  // namespace uitest
