// A sprite class that declares the sprite interface answers it with the
// sprite's own members, in code and by name.

#include "engine/IFlxSprite.h"

#include <gtest/gtest.h>

#include "SpriteTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"

// A widget-like sprite that declares the interface (and lists it by name).
class SpriteInterfaceWidget : public FlxSpriteInterface<FlxSprite> {
  BT_CLASS(SpriteInterfaceWidget, FlxSprite)

 public:
  using FlxSpriteInterface<FlxSprite>::FlxSpriteInterface;
};

BT_REFLECT(SpriteInterfaceWidget, "engine.test.SpriteInterfaceWidget") { c.implements<IFlxSprite>(); }

namespace {

using Widget = SpriteInterfaceWidget;

class IFlxSpriteTest : public SpriteTestEnv {};

}  // namespace

TEST_F(IFlxSpriteTest, MembersAreTheSpritesOwnThroughItsSetters) {
  auto w = make<Widget>(3, 4);
  w->makeGraphic(10, 10);
  IFlxSprite& i = *w;
  EXPECT_EQ(i.get_x(), 3);
  i.set_alpha(1.5);  // the sprite's setter keeps alpha in 0..1
  EXPECT_EQ(w->get_alpha(), 1);
  i.set_alpha(0.25);
  EXPECT_TRUE(w->useColorTransform);
  i.set_angle(90);
  EXPECT_TRUE(w->_angleChanged);
  w->setFacingFlip(FlxDirectionFlags::LEFT, true, false);
  i.set_facing(FlxDirectionFlags::LEFT);
  EXPECT_TRUE(w->get_flipX());
  i.set_moves(false);
  i.set_immovable(true);
  EXPECT_FALSE(w->get_moves());
  EXPECT_TRUE(i.get_immovable());
  EXPECT_EQ(i.get_scale(), w->scale);
  EXPECT_EQ(i.get_scrollFactor(), w->scrollFactor);
  EXPECT_EQ(i.get_drag(), w->drag);
  i.setPosition(7, 8);
  EXPECT_EQ(w->get_x(), 7);
  EXPECT_EQ(w->get_y(), 8);
  w->velocity->set(5, 5);
  i.reset(1, 2);
  EXPECT_EQ(w->get_x(), 1);
  EXPECT_EQ(w->velocity->get_x(), 0);
}

TEST_F(IFlxSpriteTest, ReachableByName) {
  const Class* cls = Reflect::resolveClass("engine.IFlxSprite");
  ASSERT_NE(cls, nullptr);
  EXPECT_TRUE(cls->isInterface());
  Dynamic w(Ref<Object>(make<Widget>(0, 0)));
  Dynamic plain(Ref<Object>(make<FlxSprite>()));
  EXPECT_TRUE(cls->isInstance(w));
  EXPECT_FALSE(cls->isInstance(plain));  // a plain sprite does not declare it
  Reflect::setField(w, "alpha", Dynamic(-3.0));
  EXPECT_EQ(Reflect::field(w, "alpha").asNumber(), 0);
  const Dynamic position[] = {Dynamic(4.0), Dynamic(6.0)};
  Reflect::callMethod(w, "setPosition", Args(position, 2));
  EXPECT_EQ(Reflect::field(w, "y").asNumber(), 6);
}
