/*
 * Collects the frames cut from one graphic and serves them by position, by name or by identity,
 * both to native callers and to scripts. The rectangle-based adders clamp their region first, fill
 * in the new frame and then pass it on to be checked for a held name, counted and given its
 * matrices; empty frames take a shorter way round. Holder counts on the frames let collections
 * share them, and teardown gives back what adopting took. Once the destroyed flag is set, every
 * adder returns null, so the list stays empty after teardown.
 */
#include "engine/graphics/frames/FlxFramesCollection.h"

#include <algorithm>

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Error.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {
constexpr const char* kTypeEnum = "engine.graphics.frames.FlxFrameCollectionType";
// Indexed by the numeric value of `Kind`, so the order must match the enumerators: FONT is 3 and
// reads the fourth entry.
constexpr const char* kKindNames[] = {"IMAGE", "TILES", "ATLAS", "FONT", "USER", "FILTER"};
}  // namespace

// Reached by name as an enumeration whose `USER` takes one text.
static const ::detail::EnumRegistrar btFrameCollectionTypeReg(kTypeEnum, []() -> const Enum& {
  static const Enum& e = ::detail::buildEnum(kTypeEnum, [](EnumBuilder& b) {
    // The order matters here too: `toDynamic` picks a value by the number of its `Kind`, and
    // `fromDynamic` casts the index back. Swapping two entries would silently turn one kind into
    // another for scripts.
    b.value("IMAGE").value("TILES").value("ATLAS").value("FONT").value("USER", 1).value("FILTER");
  });
  return e;
});

std::string FlxFrameCollectionType::toString() const {
  std::string s = kKindNames[static_cast<int32_t>(kind)];
  if (kind == Kind::USER) s += "(" + name + ")";
  return s;
}

Dynamic FlxFrameCollectionType::toDynamic() const {
  const Enum* e = Enum::byName(kTypeEnum);
  if (!e) return Dynamic();
  // USER has to be created with its text as argument; the kinds without arguments are fetched
  // ready-made by index.
  if (kind == Kind::USER) {
    const Dynamic arg(name);
    return e->create("USER", Args(&arg, 1));
  }
  return e->value(static_cast<int32_t>(kind));
}

std::optional<FlxFrameCollectionType> FlxFrameCollectionType::fromDynamic(const Dynamic& value) {
  EnumValue* v = value.enumValue();
  // The name check comes before the cast, because an index from some other enumeration would
  // otherwise be read as a `Kind`.
  if (!v || v->type().name() != kTypeEnum) return std::nullopt;
  const auto kind = static_cast<Kind>(v->index());
  if (kind == Kind::USER) return USER(v->args().empty() ? std::string() : v->args()[0].toString());
  return FlxFrameCollectionType(kind);
}

FlxFramesCollection::FlxFramesCollection(Ref<FlxGraphic> parentGraphic, std::optional<FlxFrameCollectionType> kind,
                                         Ref<FlxPoint> frameBorder)
    : parent(std::move(parentGraphic)), type(std::move(kind)), border(std::move(frameBorder)) {
  // With a real (0, 0) in place, comparing borders needs no special case for collections made
  // without one.
  if (!border) border = FlxPoint::get(0, 0);
  // Only a registry that keeps the collection may take a handle to it here
  // (a typed collection on a graphic not destroyed): a handle dropped
  // during construction would free the collection inside its constructor.
  if (parent && type && !parent->isDestroyed) parent->addFrameCollection(Ref<FlxFramesCollection>(this));
}

FlxFramesCollection::~FlxFramesCollection() = default;

void FlxFramesCollection::adoptFrame(const Ref<FlxFrame>& frame) {
  frames.push_back(frame);
  // Counts list entries, not distinct collections: an unnamed frame pushed twice here has 2
  // holders, and `destroy` takes one off per entry.
  ++frame->holders_;
}

bool FlxFramesCollection::canCut(const Ref<FlxGraphic>& graphic) {
  if (!graphic) return false;
  if (graphic->isDestroyed) {
    BT_TRACE("frames of a destroyed graphic are not cut");
    return false;
  }
  return true;
}

// Null when there is no cache or no source. Callers can pass that straight to `canCut`, which
// turns null away without a trace.
Ref<FlxGraphic> FlxFramesCollection::graphicOf(const Ref<FlxGraphic>& source) {
  return FlxG::bitmap && source ? FlxG::bitmap->add(source) : nullptr;
}
Ref<FlxGraphic> FlxFramesCollection::graphicOf(const Ref<platform::BitmapData>& source) {
  return FlxG::bitmap && source ? FlxG::bitmap->add(source) : nullptr;
}
Ref<FlxGraphic> FlxFramesCollection::graphicOf(const std::string& source) {
  return FlxG::bitmap ? FlxG::bitmap->add(source) : nullptr;
}

// Callers must go on with the returned frame, since it may not be the one they passed. When the
// name is held, the argument is neither counted nor given matrices. Unnamed frames skip this test
// and are appended each time.
Ref<FlxFrame> FlxFramesCollection::pushFrame(const Ref<FlxFrame>& frame) {
  if (!frame || destroyed_) return nullptr;
  if (frame->name) {
    auto found = framesHash.find(*frame->name);
    if (found != framesHash.end()) return found->second;
  }
  adoptFrame(frame);
  frame->cacheFrameMatrix();
  if (frame->name) framesHash.emplace(*frame->name, frame);
  return frame;
}

Ref<FlxRect> FlxFramesCollection::checkFrame(const Ref<FlxRect>& r, const std::optional<std::string>&) const {
  if (!r) return r;
  const double w = parent ? parent->width : 0, h = parent ? parent->height : 0;
  // NaN from content clamps like a value below 0.
  auto clamp = [](double v, double limit) { return !(v > 0) ? 0.0 : (v < limit ? v : limit); };
  const double left = clamp(r->x, w), top = clamp(r->y, h);
  // Clamps edges rather than sizes, reading all four before `set` overwrites them. On a 100 × 50
  // graphic, (-10, 40, 30, 20) has edges 0, 40, 20 and 50 and becomes (0, 40, 20, 10). A rectangle
  // wholly outside ends with no area, and so does any rectangle when there is no parent.
  const double right = clamp(r->x + r->width, w), bottom = clamp(r->y + r->height, h);
  r->set(left, top, right - left, bottom - top);
  return r;
}

Ref<FlxFrame> FlxFramesCollection::addSpriteSheetFrame(const Ref<FlxRect>& region) {
  if (!region || destroyed_) return nullptr;
  auto frame = make<FlxFrame>(parent);
  frame->set_frame(checkFrame(region));
  // `region` was clamped in place by the line above, so the source size is the clamped one: 40
  // wide starting at x 80 of a 100 wide graphic gives 20.
  frame->sourceSize->set(region->width, region->height);
  frame->offset->set(0, 0);
  return pushFrame(frame);
}

Ref<FlxFrame> FlxFramesCollection::addEmptyFrame(const Ref<FlxRect>& size) {
  if (destroyed_) return nullptr;
  auto frame = make<FlxFrame>(parent);
  frame->type = FlxFrameType::EMPTY;
  // The frame gets a rectangle of its own with no area; `size` is only read and stays with the
  // caller.
  frame->set_frame(FlxRect::get(0, 0, 0, 0));
  frame->sourceSize->set(size ? size->width : 0, size ? size->height : 0);
  adoptFrame(frame);
  return frame;
}

Ref<FlxFrame> FlxFramesCollection::addAtlasFrame(const Ref<FlxRect>& frameRect, const Ref<FlxPoint>& sourceSize,
                                                 const Ref<FlxPoint>& offset, const std::optional<std::string>& name,
                                                 FlxFrameAngle angle, bool flipX, bool flipY) {
  if (destroyed_) return nullptr;
  if (name) {
    auto found = framesHash.find(*name);
    if (found != framesHash.end()) return found->second;
  }
  auto frame = make<FlxFrame>(parent, angle, flipX, flipY);
  frame->name = name;
  // Copied by value because both points are released below; the caller must not use them
  // afterwards. Unlike a sheet frame, the source size is the listed one, so clamping the rectangle
  // leaves the logical size alone.
  frame->sourceSize->set(sourceSize ? sourceSize->get_x() : 0, sourceSize ? sourceSize->get_y() : 0);
  frame->offset->set(offset ? offset->get_x() : 0, offset ? offset->get_y() : 0);
  frame->set_frame(checkFrame(frameRect ? frameRect : FlxRect::get(), name));
  FlxDestroyUtil::put(sourceSize);
  FlxDestroyUtil::put(offset);
  return pushFrame(frame);
}

Ref<FlxFrame> FlxFramesCollection::getByName(const std::string& name) const {
  auto found = framesHash.find(name);
  return found == framesHash.end() ? nullptr : found->second;
}

Ref<FlxFrame> FlxFramesCollection::getByIndex(int32_t index) const {
  return index >= 0 && index < get_numFrames() ? frames[static_cast<size_t>(index)] : nullptr;
}

// Scans the frames for their present names, while `getByName` goes by the name held at the time of
// the push. After a frame is renamed the two can therefore disagree.
int32_t FlxFramesCollection::getIndexByName(const std::optional<std::string>& name) const {
  const int32_t n = get_numFrames();
  for (int32_t i = 0; i < n; ++i)
    if (frames[static_cast<size_t>(i)] && frames[static_cast<size_t>(i)]->name == name) return i;
  return -1;
}

// Compares identity, so a copy with the same rectangle and name is not found.
int32_t FlxFramesCollection::getFrameIndex(const FlxFrame* frame) const {
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i].get() == frame) return static_cast<int32_t>(i);
  return -1;
}

Ref<FlxFramesCollection> FlxFramesCollection::addBorder(const Ref<FlxPoint>&) {
  throw Error("To be overriden in subclasses");
}

void FlxFramesCollection::destroy() {
  if (destroyed_) return;
  // Set before any frame is touched, so a nested call returns at once and nothing can be added
  // during teardown.
  destroyed_ = true;
  Ref<FlxFramesCollection> keep(this);  // the registry may hold the last reference
  // A frame another collection still holds stays alive for it.
  for (const Ref<FlxFrame>& f : frames)
    if (f && --f->holders_ <= 0) f->destroy();
  frames.clear();
  border = FlxDestroyUtil::put(border);
  framesHash.clear();
  // Leaving the registry keeps later lookups from handing out this collection.
  if (parent && type) parent->removeFrameCollection(this);
  // Dropped only now, since leaving the registry needs both the parent and the type.
  parent = nullptr;
  type.reset();
}

std::string FlxFramesCollection::toString() const {
  std::string list = "[";
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i) list += ",";
    list += frames[i] ? frames[i]->toString() : "null";
  }
  list += "]";
  return FlxStringUtil::getDebugString({LabelValuePair::weak("frames", Dynamic(list)),
                                        LabelValuePair::weak("type", Dynamic(type ? type->toString() : "null"))});
}

BT_REFLECT(FlxFramesCollection, "engine.graphics.frames.FlxFramesCollection") {
  c.scriptable();
  c.field("frames", &FlxFramesCollection::frames);
  c.property("numFrames", &FlxFramesCollection::get_numFrames);
  c.field("parent", &FlxFramesCollection::parent);
  c.property(
      "type", [](FlxFramesCollection& f) { return f.type ? f.type->toDynamic() : Dynamic(); },
      [](FlxFramesCollection& f, Dynamic v) {
        if (v.isNull()) {
          f.type.reset();
          return;
        }
        auto t = FlxFrameCollectionType::fromDynamic(v);
        // Thrown before the assignment, so a wrong value leaves the old type in place.
        if (!t) throw Error("FlxFramesCollection.type: expected FlxFrameCollectionType");
        f.type = *t;
      });
  c.field("border", &FlxFramesCollection::border);
  c.method("getByName", [](FlxFramesCollection& f, Args a) -> Dynamic {
    // Anything but a string finds nothing; it is not converted, unlike in `getIndexByName` below,
    // where 5 looks for "5" and null for an unnamed frame.
    if (a.empty() || !a[0].isString()) return Dynamic();
    return toDynamic(f.getByName(a[0].asString()));
  });
  c.method("getByIndex", &FlxFramesCollection::getByIndex);
  c.method("getIndexByName", [](FlxFramesCollection& f, Args a) -> Dynamic {
    std::optional<std::string> name;
    if (!a.empty() && !a[0].isNull()) name = a[0].toString();
    return f.getIndexByName(name);
  });
  c.method("getFrameIndex", [](FlxFramesCollection& f, Args a) -> Dynamic {
    Ref<FlxFrame> frame;
    if (!a.empty()) fromDynamic(a[0], frame);
    return f.getFrameIndex(frame.get());
  });
  // A pointer to a virtual method, so calling it on a subclass object runs the subclass's override
  // instead of the throwing base.
  c.method("addBorder", &FlxFramesCollection::addBorder);
  c.method("destroy", &FlxFramesCollection::destroy);
  c.method("toString", &FlxFramesCollection::toString);
}
