#pragma once
// The engine's physical object: position, hitbox, angle, linear and angular
// motion, scroll factor, collision sides, mass, elasticity and health; the
// overlap tests and the collision separation that work on those fields.
//
// Construction runs this class's own setters and `initVars`; a subclass that
// overrides `initVars` finishes its own variant from its constructor (the
// sprite group replaces the points with callback points there).

#include <cstdint>
#include <optional>
#include <string>

#include "engine/FlxBasic.h"
#include "engine/util/FlxDirectionFlags.h"
#include "runtime/ReflectDecl.h"

class FlxPoint;
class FlxRect;
class FlxPath;
class FlxTypedGroupBase;

// When an object is carried along by the object it rests on.
enum class CollisionDragMode : int32_t { NEVER = 0, ALWAYS = 1, WHEN_IMMOVABLE = 2, WHEN_HEAVIER = 3 };

class FlxObject : public FlxBasic {
  BT_CLASS(FlxObject, FlxBasic)

 public:
  // Side bits (the direction flags' values).
  static constexpr int32_t LEFT = FlxDirectionFlags::LEFT;
  static constexpr int32_t RIGHT = FlxDirectionFlags::RIGHT;
  static constexpr int32_t UP = FlxDirectionFlags::UP;
  static constexpr int32_t DOWN = FlxDirectionFlags::DOWN;
  static constexpr int32_t NONE = FlxDirectionFlags::NONE;
  static constexpr int32_t CEILING = FlxDirectionFlags::CEILING;
  static constexpr int32_t FLOOR = FlxDirectionFlags::FLOOR;
  static constexpr int32_t WALL = FlxDirectionFlags::WALL;
  static constexpr int32_t ANY = FlxDirectionFlags::ANY;

  static bool defaultPixelPerfectPosition;
  static double SEPARATE_BIAS;
  static Ref<FlxRect> _firstSeparateFlxRect;
  static Ref<FlxRect> _secondSeparateFlxRect;
  // Class initialisation: takes the two scratch rectangles from the pool.
  static void initClass();

  explicit FlxObject(double x = 0, double y = 0, double width = 0, double height = 0);
  ~FlxObject() override;

  // The storage is laid out by use, not by kind: what every update step and
  // every draw reads comes first and together, so that one object costs as
  // few cache lines a frame as it can; what collisions and hit boxes use
  // comes after. (The private fields behind accessors sit among them.)
  bool pixelPerfectPosition = true;

 private:
  bool moves_ = true;
  std::optional<bool> pixelPerfectRender_;
  double x_ = 0;
  double y_ = 0;
  double angle_ = 0;

 public:
  Ref<FlxPoint> velocity;
  Ref<FlxPoint> acceleration;
  Ref<FlxPoint> drag;
  Ref<FlxPoint> maxVelocity;
  Ref<FlxPoint> last;
  Ref<FlxPoint> scrollFactor;
  Ref<FlxPoint> _point;

 private:
  Ref<FlxPath> path_;

 public:
  double angularVelocity = 0;
  double angularAcceleration = 0;
  double angularDrag = 0;
  double maxAngular = 10000;
  int32_t touching = NONE;
  int32_t wasTouching = NONE;

 private:
  double width_ = 0;
  double height_ = 0;

 public:
  double mass = 1;
  double elasticity = 0;
  double health = 1;
  CollisionDragMode collisionXDrag = CollisionDragMode::WHEN_IMMOVABLE;
  CollisionDragMode collisionYDrag = CollisionDragMode::NEVER;

 private:
  bool immovable_ = false;
  int32_t allowCollisions_ = ANY;

 public:
  Ref<FlxRect> _rect;

  // Engine life cycle.
  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  void prefetchForUpdate() const override;
  void prefetchForDraw() const override;

  // Virtual operations added here, in slot order.
  virtual void initVars();
  virtual bool overlaps(FlxBasic* objectOrGroup, bool inScreenSpace = false,
                        FlxCamera* camera = nullptr);
  virtual bool overlapsAt(double x, double y, FlxBasic* objectOrGroup, bool inScreenSpace = false,
                          FlxCamera* camera = nullptr);
  virtual bool overlapsPoint(const Ref<FlxPoint>& point, bool inScreenSpace = false,
                             FlxCamera* camera = nullptr);
  virtual Ref<FlxPoint> getScreenPosition(Ref<FlxPoint> result = nullptr, FlxCamera* camera = nullptr);
  virtual void reset(double x, double y);
  virtual bool isOnScreen(FlxCamera* camera = nullptr);
  virtual void setPosition(double x = 0, double y = 0);
  virtual void setSize(double width, double height);
  virtual Ref<FlxRect> getRotatedBounds(Ref<FlxRect> result = nullptr);
  double get_x() const { return x_; }
  virtual double set_x(double value);
  double get_y() const { return y_; }
  virtual double set_y(double value);
  virtual double set_width(double value);
  virtual double set_height(double value);
  virtual double get_width() const;
  virtual double get_height() const;
  virtual bool set_solid(bool value);
  double get_angle() const { return angle_; }
  // The motion step calls it only when the angle changes, to the bit: an
  // override takes a write of the angle it holds as doing nothing.
  virtual double set_angle(double value);
  bool get_moves() const { return moves_; }
  virtual bool set_moves(bool value);
  bool get_immovable() const { return immovable_; }
  virtual bool set_immovable(bool value);
  const std::optional<bool>& get_pixelPerfectRender() const { return pixelPerfectRender_; }
  virtual bool set_pixelPerfectRender(bool value);

  void initMotionVars();
  void updateMotion(double elapsed);

  Ref<FlxPoint> getPosition(Ref<FlxPoint> result = nullptr);
  Ref<FlxPoint> getMidpoint(Ref<FlxPoint> result = nullptr);
  Ref<FlxRect> getHitbox(Ref<FlxRect> result = nullptr);
  // The object's scratch rectangle: overwritten by the next call.
  FlxRect* getBoundingBox(FlxCamera* camera);
  bool isPixelPerfectRender(FlxCamera* camera = nullptr) const;
  void hurt(double damage);
  // Axes: 0x01 X, 0x10 Y, 0x11 both (the default), 0 none.
  FlxObject* screenCenter(int32_t axes = 0x11);
  std::string toString() const override;

  int32_t get_allowCollisions() const { return allowCollisions_; }
  int32_t set_allowCollisions(int32_t value) { return allowCollisions_ = value; }
  bool get_solid() const { return (allowCollisions_ & ANY) > NONE; }
  bool get_collisonXDrag() const { return collisionXDrag == CollisionDragMode::WHEN_IMMOVABLE; }
  bool set_collisonXDrag(bool value);
  // The path that moves the object (engine/path/FlxPath.h): the update
  // steps it while it is active, before the motion step. Destroying the
  // object leaves the path alone.
  const Ref<FlxPath>& get_path() const { return path_; }
  Ref<FlxPath> set_path(Ref<FlxPath> newPath);

  // Overlap helpers and touching tests.
  bool overlapsCallback(FlxBasic* member, double x, double y, bool inScreenSpace, FlxCamera* camera);
  bool overlapsAtCallback(FlxBasic* member, double x, double y, bool inScreenSpace, FlxCamera* camera);
  bool inWorldBounds() const;
  bool isTouching(int32_t direction) const { return (touching & direction) > NONE; }
  bool justTouched(int32_t direction) const {
    return (touching & direction) > NONE && (wasTouching & direction) <= NONE;
  }

  // Collision separation.
  static bool separate(FlxObject* object1, FlxObject* object2);
  static bool separateX(FlxObject* object1, FlxObject* object2);
  static bool separateY(FlxObject* object1, FlxObject* object2);
  static bool updateTouchingFlags(FlxObject* object1, FlxObject* object2);
  static bool updateTouchingFlagsX(FlxObject* object1, FlxObject* object2);
  static bool updateTouchingFlagsY(FlxObject* object1, FlxObject* object2);
  static double computeOverlapX(FlxObject* object1, FlxObject* object2, bool checkMaxOverlap = true);
  static double computeOverlapY(FlxObject* object1, FlxObject* object2, bool checkMaxOverlap = true);
  static bool allowCollisionDrag(CollisionDragMode type, FlxObject* object1, FlxObject* object2);

 private:
  // The overlap test against one object (not a group), this object's box
  // placed at (px, py) in world space.
  bool overlapsObjectAt(double px, double py, FlxBasic* objectOrGroup, bool inScreenSpace, FlxCamera* camera);

};
