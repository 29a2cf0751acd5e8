#include "source/objects/DebugLuaText.h"

#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"

DebugLuaText::DebugLuaText(const std::string& text, FlxTypedGroup<DebugLuaText>* parentGroup)
    : FlxText(10, 10, 0, text, 16), parentGroup_(parentGroup) {
  setFormat(Paths::font("vcr.ttf"), 20, 0xFFFFFFFFu, std::string("left"), FlxTextBorderStyle::OUTLINE,
            0xFF000000u);
  scrollFactor->set(0, 0);
  set_borderSize(1);
}

DebugLuaText::~DebugLuaText() = default;

void DebugLuaText::update(double elapsed) {
  FlxText::update(elapsed);
  disableTime -= elapsed;
  if (disableTime <= 0) {
    Ref<DebugLuaText> keep(this);
    kill();
    if (FlxTypedGroup<DebugLuaText>* group = parentGroup_.get()) group->remove(this);
    destroy();
    return;
  }
  if (disableTime < 1) set_alpha(disableTime);
}

Ref<DebugLuaText> DebugLuaText::stack(FlxTypedGroup<DebugLuaText>& group, const std::string& text) {
  for (int32_t i = 0; i < group.slotCount(); ++i) {
    DebugLuaText* line = group.member(i);
    if (line && line->get_exists() && line->get_alive()) line->set_y(line->get_y() + kLineStep);
  }
  // The last slot's line would be pushed past the bottom by the new one.
  if (group.slotCount() >= kMaxSlots) {
    if (Ref<DebugLuaText> last = Ref<DebugLuaText>(group.member(kMaxSlots - 1))) {
      last->destroy();
      group.remove(last.get());
    }
  }
  Ref<DebugLuaText> line = make<DebugLuaText>(text, &group);
  group.insert(0, line);
  // Whatever now stands past the last slot (empty slots that drifted down,
  // a line put there from elsewhere) goes, so the list never grows.
  while (group.slotCount() > kMaxSlots) {
    Ref<DebugLuaText> tail = Ref<DebugLuaText>(group.member(group.slotCount() - 1));
    if (tail) {
      tail->destroy();
      group.remove(tail.get(), true);
    } else {
      group.members.pop_back();
      group.length = group.slotCount();
    }
  }
  return line;
}

BT_REFLECT(DebugLuaText, "DebugLuaText") {
  c.scriptable();
  c.field("disableTime", &DebugLuaText::disableTime);
  c.property("parentGroup", +[](const DebugLuaText& t) { return Ref<FlxTypedGroupBase>(t.get_parentGroup()); });
}
