#pragma once
// A sprite that holds a group of sprites and makes them behave as parts of
// one sprite. The members live in an inner typed group; the group's own
// changes (position, angle, alpha, colour, flips, scale and the other
// properties) are passed on to them, and a sprite that joins is placed
// relative to the group. The group draws nothing of its own.
//
// All logic lives in the untyped `FlxTypedSpriteGroupBase`; the template
// `FlxTypedSpriteGroup<T>` is the typed front whose operations accept and
// return `T`.

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "engine/FlxSprite.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/group/FlxTypedGroup.h"

class FlxCallbackPoint;

class FlxTypedSpriteGroupBase : public FlxSprite, public FlxTypedGroupBase::Holder {
  BT_CLASS(FlxTypedSpriteGroupBase, FlxSprite)
  bool _skipTransformChildren = false;

 public:
  // Makes the inner group with a maximum size (typed fronts make a group of
  // their member type).
  using GroupFactory = std::function<Ref<FlxTypedGroupBase>(int32_t maxSize)>;

  explicit FlxTypedSpriteGroupBase(double x = 0, double y = 0, int32_t maxSize = 0,
                                   const GroupFactory& makeGroup = nullptr);
  ~FlxTypedSpriteGroupBase() override;

  Ref<FlxTypedGroupBase> group;
  bool directAlpha = false;

  FlxTypedGroupBase* innerGroup() const override { return group.get(); }
  // The inner group's member slots (the storage that passing changes on
  // walks); null after `destroy`.
  const std::vector<Ref<FlxBasic>>* _sprites() const { return group ? &group->members : nullptr; }
  FlxSprite* spriteAt(int32_t i) const;

  int32_t get_length() const { return group ? group->length : 0; }
  int32_t get_maxSize() const { return group ? group->get_maxSize() : 0; }
  int32_t set_maxSize(int32_t size) { return group ? group->set_maxSize(size) : 0; }

  // Member management (the two virtual ones are overridden by widget groups).
  virtual Ref<FlxSprite> add(const Ref<FlxSprite>& sprite);
  virtual Ref<FlxSprite> remove(FlxSprite* sprite, bool splice = false);
  Ref<FlxSprite> insert(int32_t position, const Ref<FlxSprite>& sprite);
  void preAdd(FlxSprite* sprite);
  Ref<FlxSprite> replace(FlxSprite* oldSprite, const Ref<FlxSprite>& newSprite);
  Ref<FlxSprite> recycle(const Class* objectClass = nullptr,
                         const std::function<Ref<FlxSprite>()>& factory = nullptr, bool force = false,
                         bool revive = true);
  void clear();

  // Passing changes on. Each walk skips empty slots; `multiTransformChildren`
  // also skips members that do not exist.
  template <class V>
  void transformChildren(void (*function)(FlxSprite*, V), V value) {
    walkChildren([&](FlxSprite* s) { function(s, value); }, false);
  }
  void multiTransformChildren(std::initializer_list<void (*)(FlxSprite*, double)> functions,
                              std::initializer_list<double> values);

  static void xTransform(FlxSprite* s, double v);
  static void yTransform(FlxSprite* s, double v);
  static void angleTransform(FlxSprite* s, double v);
  static void alphaTransform(FlxSprite* s, double v);
  static void directAlphaTransform(FlxSprite* s, double v);
  static void gColorTransform(FlxSprite* s, uint32_t v);
  static void blendTransform(FlxSprite* s, std::optional<platform::BlendMode> v);
  static void facingTransform(FlxSprite* s, int32_t v);
  static void flipXTransform(FlxSprite* s, bool v);
  static void flipYTransform(FlxSprite* s, bool v);
  static void movesTransform(FlxSprite* s, bool v);
  static void immovableTransform(FlxSprite* s, bool v);
  static void solidTransform(FlxSprite* s, bool v);
  static void pixelPerfectTransform(FlxSprite* s, bool v);
  static void visibleTransform(FlxSprite* s, bool v);
  static void activeTransform(FlxSprite* s, bool v);
  static void aliveTransform(FlxSprite* s, bool v);
  static void existsTransform(FlxSprite* s, bool v);
  static void cameraTransform(FlxSprite* s, Ref<FlxCamera> v);
  static void camerasTransform(FlxSprite* s, FlxCameraListRef v);
  static void offsetTransform(FlxSprite* s, FlxPoint* v);
  static void originTransform(FlxSprite* s, FlxPoint* v);
  static void scaleTransform(FlxSprite* s, FlxPoint* v);
  static void scrollFactorTransform(FlxSprite* s, FlxPoint* v);
  // Needs the group's position, so it is the group's own.
  void clipRectTransform(FlxSprite* s, const Ref<FlxRect>& v);

  // Callbacks of the four callback points.
  void offsetCallback(FlxPoint* p) { transformChildren(&offsetTransform, p); }
  void originCallback(FlxPoint* p) { transformChildren(&originTransform, p); }
  void scaleCallback(FlxPoint* p) { transformChildren(&scaleTransform, p); }
  void scrollFactorCallback(FlxPoint* p) { transformChildren(&scrollFactorTransform, p); }

  // Extent of the members' hitboxes.
  double findMinX();
  double findMaxX();
  double findMinY();
  double findMaxY();
  double findMinXHelper();
  double findMaxXHelper();
  double findMinYHelper();
  double findMaxYHelper();

  // Engine life cycle.
  void destroy() override;
  void kill() override;
  void revive() override;
  void update(double elapsed) override;
  void draw() override;
  bool set_visible(bool value) override;
  bool set_active(bool value) override;
  bool set_exists(bool value) override;
  bool set_alive(bool value) override;
  Ref<FlxCamera> set_camera(Ref<FlxCamera> camera) override;
  FlxCameraListRef set_cameras(FlxCameraListRef list) override;

  // Object operations.
  void initVars() override;
  bool overlapsPoint(const Ref<FlxPoint>& point, bool inScreenSpace = false,
                     FlxCamera* camera = nullptr) override;
  void reset(double x, double y) override;
  bool isOnScreen(FlxCamera* camera = nullptr) override;
  void setPosition(double x = 0, double y = 0) override;
  double set_x(double value) override;
  double set_y(double value) override;
  double set_width(double value) override { return value; }
  double set_height(double value) override { return value; }
  double get_width() const override;
  double get_height() const override;
  bool set_solid(bool value) override;
  double set_angle(double value) override;
  bool set_moves(bool value) override;
  bool set_immovable(bool value) override;
  bool set_pixelPerfectRender(bool value) override;

  // Sprite operations: a group has no graphic, frames or pixels of its own.
  Ref<FlxSprite> clone() override;
  FlxSprite* loadGraphicFromSprite(FlxSprite*) override { return this; }
  FlxSprite* loadGraphic(const FlxGraphicSource&, bool = false, int32_t = 0, int32_t = 0, bool = false,
                         const std::string* = nullptr) override {
    return this;
  }
  FlxSprite* makeGraphic(int32_t, int32_t, uint32_t = 0xFFFFFFFF, bool = false,
                         const std::string* = nullptr) override {
    return this;
  }
  void resetHelpers() override {}
  FlxPointList replaceColor(uint32_t color, uint32_t newColor, bool fetchPositions = false) override;
  void updateColorTransform() override {}
  bool pixelsOverlapPoint(const Ref<FlxPoint>& point, int32_t mask = 0xFF,
                          FlxCamera* camera = nullptr) override;
  void calcFrame(bool = false) override {}
  Ref<platform::BitmapData> get_pixels() override { return nullptr; }
  Ref<platform::BitmapData> set_pixels(Ref<platform::BitmapData> pixels) override { return pixels; }
  Ref<FlxFrame> set_frame(Ref<FlxFrame> value) override { return value; }
  int32_t set_facing(int32_t direction) override;
  double set_alpha(double value) override;
  uint32_t set_color(uint32_t value) override;
  std::optional<platform::BlendMode> set_blend(std::optional<platform::BlendMode> value) override;
  Ref<FlxRect> set_clipRect(Ref<FlxRect> rect) override;
  Ref<FlxFramesCollection> set_frames(Ref<FlxFramesCollection> value) override { return value; }
  bool set_flipX(bool value) override;
  bool set_flipY(bool value) override;

 private:
  // Calls `fn` for every non-null member (existing ones only when asked),
  // re-reading the slot count before each slot; nothing while changes are
  // skipped or after `destroy`.
  template <class F>
  void walkChildren(F&& fn, bool existingOnly) {
    if (_skipTransformChildren || !group) return;
    for (int32_t i = 0; group && i < group->slotCount(); ++i) {
      Ref<FlxBasic> held = group->held(i);
      auto* s = static_cast<FlxSprite*>(held.get());
      if (!s || (existingOnly && !s->get_exists())) continue;
      fn(s);
    }
  }
  // The smallest start or largest end of the members on one axis.
  double extentHelper(bool yAxis, bool maximum);
  // The members' test with a weak point kept usable for every member.
  bool anyMemberAt(const Ref<FlxPoint>& point, const std::function<bool(FlxSprite*, const Ref<FlxPoint>&)>& test);
  Ref<FlxCallbackPoint> makeCallbackPoint(void (FlxTypedSpriteGroupBase::*callback)(FlxPoint*));
};

template <class T>
class FlxTypedSpriteGroup : public FlxTypedSpriteGroupBase {
 public:
  explicit FlxTypedSpriteGroup(double x = 0, double y = 0, int32_t maxSize = 0)
      : FlxTypedSpriteGroupBase(x, y, maxSize,
                                [](int32_t m) -> Ref<FlxTypedGroupBase> { return make<FlxTypedGroup<T>>(m); }) {}

  using FlxTypedSpriteGroupBase::add;
  using FlxTypedSpriteGroupBase::insert;
  using FlxTypedSpriteGroupBase::remove;
  using FlxTypedSpriteGroupBase::replace;

  FlxTypedGroup<T>* typedGroup() const { return static_cast<FlxTypedGroup<T>*>(group.get()); }
  T* member(int32_t i) const { return static_cast<T*>(spriteAt(i)); }

  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<U, FlxSprite>>>
  Ref<T> add(const Ref<U>& sprite) {
    return down(FlxTypedSpriteGroupBase::add(Ref<FlxSprite>(sprite.get())));
  }

  using Function = std::function<void(T*)>;
  void forEach(const Function& f, bool recurse = false) {
    if (auto* g = typedGroup()) g->forEach(f, recurse);
  }
  void forEachAlive(const Function& f, bool recurse = false) {
    if (auto* g = typedGroup()) g->forEachAlive(f, recurse);
  }
  void forEachDead(const Function& f, bool recurse = false) {
    if (auto* g = typedGroup()) g->forEachDead(f, recurse);
  }
  void forEachExists(const Function& f, bool recurse = false) {
    if (auto* g = typedGroup()) g->forEachExists(f, recurse);
  }
  void forEachOfType(const Class* objectClass, const Function& f, bool recurse = false) {
    if (auto* g = typedGroup()) g->forEachOfType(objectClass, f, recurse);
  }
  T* getFirstAvailable(const Class* objectClass = nullptr, bool force = false) const {
    return group ? typedGroup()->getFirstAvailable(objectClass, force) : nullptr;
  }
  int32_t getFirstNull() const { return group ? group->getFirstNull() : -1; }
  T* getFirstExisting() const { return group ? typedGroup()->getFirstExisting() : nullptr; }
  T* getFirstAlive() const { return group ? typedGroup()->getFirstAlive() : nullptr; }
  T* getFirstDead() const { return group ? typedGroup()->getFirstDead() : nullptr; }
  int32_t countLiving() const { return group ? group->countLiving() : -1; }
  int32_t countDead() const { return group ? group->countDead() : -1; }
  T* getRandom(int32_t startIndex = 0, int32_t length = 0) const {
    return group ? typedGroup()->getRandom(startIndex, length) : nullptr;
  }
  using Compare = std::function<int(int32_t, T*, T*)>;
  void sort(const Compare& compare, int32_t order = -1) {
    if (auto* g = typedGroup()) g->sort(compare, order);
  }
  FlxTypedGroupIterator<T> iterator(typename FlxTypedGroupIterator<T>::Filter filter = nullptr) const {
    return FlxTypedGroupIterator<T>(group.get(), std::move(filter));
  }

 private:
  static Ref<T> down(const Ref<FlxSprite>& s) { return Ref<T>(static_cast<T*>(s.get())); }
};
