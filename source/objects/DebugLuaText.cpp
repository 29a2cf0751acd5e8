#include "source/objects/DebugLuaText.h"

#include <algorithm>
#include <vector>

#include "engine/FlxG.h"
#include "engine/math/FlxPoint.h"
#include "platform/TextField.h"
#include "runtime/Reflect.h"
#include "source/core/Paths.h"

namespace {

// Drops the last `n` characters of a UTF-8 text.
void dropLastCharacters(std::string& text, int n) {
  for (int i = 0; i < n && !text.empty(); ++i) {
    text.pop_back();
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  }
}

bool living(const DebugLuaText* line) { return line && line->get_exists() && line->get_alive(); }

}  // namespace

std::optional<platform::Rectangle> (*DebugLuaText::frameRateBox)() = nullptr;
void (*DebugLuaText::stackedHook)(const DebugLuaText& line) = nullptr;

double DebugLuaText::listTop() {
  const std::optional<platform::Rectangle> box = frameRateBox ? frameRateBox() : std::nullopt;
  if (!box || box->width <= 0 || box->height <= 0) return kTop;
  return std::max(kTop, box->y + box->height + kBelowBox);
}

double DebugLuaText::listBottom() {
  // Without a game there is no screen to keep to.
  if (FlxG::height <= 0) return 1e9;
  return listTop() + kScreenShare * FlxG::height;
}

// How many new lines a group showed in the second that began at
// `windowStart`, how many it did not, and the line that says so.
struct DebugLineFlow {
  Weak<FlxTypedGroup<DebugLuaText>> group;
  bool started = false;
  int64_t windowStart = 0;
  int32_t shown = 0;
  int64_t dropped = 0;
  Weak<DebugLuaText> counter;

  // The flow of `group` (the song screen has one group at a time; the
  // records of groups that are gone are dropped).
  static DebugLineFlow& of(FlxTypedGroup<DebugLuaText>& g) {
    static std::vector<DebugLineFlow> flows;
    std::erase_if(flows, [](const DebugLineFlow& f) { return !f.group; });
    for (DebugLineFlow& f : flows)
      if (f.group.get() == &g) return f;
    flows.emplace_back();
    flows.back().group = &g;
    return flows.back();
  }
};

DebugLuaText::DebugLuaText(const std::string& text, FlxTypedGroup<DebugLuaText>* parentGroup)
    : FlxText(10, 10, 0, text, 16), parentGroup_(parentGroup), message_(text) {
  setFormat(Paths::font("vcr.ttf"), 20, 0xFFFFFFFFu, std::string("left"), FlxTextBorderStyle::OUTLINE,
            0xFF000000u);
  scrollFactor->set(0, 0);
  set_borderSize(1);
  fit(text, kMaxRows);
}

DebugLuaText::~DebugLuaText() = default;

void DebugLuaText::fit(const std::string& shown, int32_t maxRows) {
  set_fieldWidth(0);
  set_text(shown);
  if (!textField) return;
  // Without a game there is no screen to stay inside.
  const double room = std::max(100.0, FlxG::width - get_x() - kRightMargin);
  if (FlxG::width > 0 && textField->textWidth() > room) set_fieldWidth(room);
  if (textField->numLines() > maxRows) {
    std::string kept;
    for (int i = 0; i < maxRows; ++i) kept += textField->getLineText(i);
    // The rows that fit, less room for the mark of the cut.
    for (int tries = 0; tries < 64 && !kept.empty(); ++tries) {
      dropLastCharacters(kept, 3);
      set_text(kept + "...");
      if (textField->numLines() <= maxRows) break;
    }
  }
  rows_ = std::clamp(textField->numLines(), 1, maxRows);
}

void DebugLuaText::countAgain() {
  countChanged_ = true;
  disableTime = kLifetime;
  set_alpha(1);
}

std::string DebugLuaText::droppedLine(int64_t dropped) {
  return std::to_string(dropped) + " more lines not shown: over " + std::to_string(kLinesPerSecond) +
         " came in one second";
}

void DebugLuaText::settle() {
  if (!countChanged_) return;
  countChanged_ = false;
  fit(countsDropped_ ? droppedLine(dropped_) : message_ + " (" + std::to_string(repeats_ + 1) + " times)", rows_);
}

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

void DebugLuaText::draw() {
  settle();
  regenGraphic();
  // The list follows the frame-rate box as it is shown or hidden.
  if (const double top = listTop(); top != placedTop_) {
    set_y(get_y() + top - placedTop_);
    placedTop_ = top;
  }
  if (get_alpha() > 0 && frameWidth > 0 && frameHeight > 0) {
    if (!backing_) {
      static const std::string key = "debug-line-backing";
      backing_ = make<FlxSprite>();
      backing_->makeGraphic(1, 1, kBacking, false, &key);
      backing_->scrollFactor->set(0, 0);
    }
    // Over the text's whole bitmap, its outline included.
    backing_->setGraphicSize(frameWidth, frameHeight);
    backing_->updateHitbox();
    backing_->set_x(get_x());
    backing_->set_y(get_y());
    backing_->set_alpha(get_alpha());
    backing_->set_cameras(get_cameras());
    backing_->draw();
  }
  FlxText::draw();
}

void DebugLuaText::destroy() {
  if (backing_) backing_->destroy();
  backing_ = nullptr;
  FlxText::destroy();
}

Ref<DebugLuaText> DebugLuaText::stack(FlxTypedGroup<DebugLuaText>& group, const std::string& text) {
  Ref<DebugLuaText> line = make<DebugLuaText>(text, &group);
  const double step = kLineStep * line->rows();
  const double top = listTop();
  line->set_y(top);
  line->placedTop_ = top;
  for (int32_t i = 0; i < group.slotCount(); ++i) {
    DebugLuaText* older = group.member(i);
    if (!living(older)) continue;
    older->offset_ += step;
    older->set_y(older->get_y() + step + top - older->placedTop_);
    older->placedTop_ = top;
  }
  // The last slot's line would be pushed past the bottom by the new one.
  if (group.slotCount() >= kMaxSlots) {
    if (Ref<DebugLuaText> last = Ref<DebugLuaText>(group.member(kMaxSlots - 1))) {
      last->destroy();
      group.remove(last.get());
    }
  }
  // Lines that no longer fit in the list's part go (the oldest, lowest
  // first), their slots left empty.
  const double room = listBottom() - top;
  for (int32_t i = 0; i < group.slotCount(); ++i) {
    Ref<DebugLuaText> older = Ref<DebugLuaText>(group.member(i));
    if (living(older.get()) && older->offset_ + older->listHeight() > room) {
      older->destroy();
      group.remove(older.get());
    }
  }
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
  if (stackedHook) stackedHook(*line);
  return line;
}

double DebugLuaText::listHeight() {
  regenGraphic();
  return std::max(kLineStep * rows_, double(frameHeight));
}

Ref<DebugLuaText> DebugLuaText::show(FlxTypedGroup<DebugLuaText>& group, const std::string& text, int64_t nowMs) {
  for (int32_t i = 0; i < group.slotCount(); ++i) {
    DebugLuaText* line = group.member(i);
    if (living(line) && !line->countsDropped_ && line->message_ == text) {
      ++line->repeats_;
      line->countAgain();
      return Ref<DebugLuaText>(line);
    }
  }
  DebugLineFlow& flow = DebugLineFlow::of(group);
  if (!flow.started || nowMs - flow.windowStart >= 1000 || nowMs < flow.windowStart) {
    flow.started = true;
    flow.windowStart = nowMs;
    flow.shown = 0;
    flow.dropped = 0;
    flow.counter = nullptr;
  }
  if (flow.shown < kLinesPerSecond) {
    ++flow.shown;
    return stack(group, text);
  }
  ++flow.dropped;
  DebugLuaText* counter = flow.counter.get();
  if (living(counter) && counter->get_parentGroup() == &group && group.indexOf(counter) >= 0) {
    counter->dropped_ = flow.dropped;
    counter->countAgain();
    return Ref<DebugLuaText>(counter);
  }
  Ref<DebugLuaText> made = stack(group, droppedLine(flow.dropped));
  made->countsDropped_ = true;
  made->dropped_ = flow.dropped;
  flow.counter = made;
  return made;
}

BT_REFLECT(DebugLuaText, "DebugLuaText") {
  c.scriptable();
  c.field("disableTime", &DebugLuaText::disableTime);
  c.property("parentGroup", +[](const DebugLuaText& t) { return Ref<FlxTypedGroupBase>(t.get_parentGroup()); });
}
