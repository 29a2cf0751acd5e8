/*
 * Checks how a frames collection stores, finds, clamps and releases its frames. Most tests build a
 * collection over a small marked graphic, fill it through the push and add calls, and read the
 * frames back by index or name. Others follow the link from a graphic to its typed collections,
 * and what destroying a collection does to frames held by one or two of them. The last reads and
 * writes the collection's type through reflection.
 */
#include "engine/graphics/frames/FlxFramesCollection.h"

#include "GraphicsTestEnv.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

#include <cmath>

namespace {
class FlxFramesCollectionTest : public GraphicsTest {};

// The frame belongs to no collection until a test pushes it. Two calls with one name give equal
// regions but separate objects, so comparing the references shows which of them was kept.
Ref<FlxFrame> namedFrame(const Ref<FlxGraphic>& g, const char* name) {
  auto f = make<FlxFrame>(g);
  f->name = std::string(name);
  f->set_frame(FlxRect::get(0, 0, 10, 10));
  return f;
}
}  // namespace

TEST_F(FlxFramesCollectionTest, APushedNameIsHeldOnce) {
  auto g = markedGraphic(100, 100, "sheet");
  auto c = make<FlxFramesCollection>(g, FlxFrameCollectionType::USER("test"));
  auto first = namedFrame(g, "idle0000");
  auto second = namedFrame(g, "idle0000");
  EXPECT_EQ(c->pushFrame(first), first);
  // The second frame is dropped and the held one comes back, so a caller has to go on with the
  // returned frame, not the one it passed in.
  EXPECT_EQ(c->pushFrame(second), first);
  EXPECT_EQ(c->get_numFrames(), 1);
  EXPECT_EQ(c->getByName("idle0000"), first);
  // An atlas frame under a held name gives the held frame and adds nothing.
  EXPECT_EQ(c->addAtlasFrame(FlxRect::get(5, 5, 5, 5), FlxPoint::get(5, 5), FlxPoint::get(), std::string("idle0000")),
            first);
  EXPECT_EQ(c->get_numFrames(), 1);
  // Unnamed frames are never merged.
  c->addSpriteSheetFrame(FlxRect::get(0, 0, 1, 1));
  c->addSpriteSheetFrame(FlxRect::get(0, 0, 1, 1));
  // One named frame plus two unnamed ones, counted separately although their regions are
  // identical.
  EXPECT_EQ(c->get_numFrames(), 3);
}

TEST_F(FlxFramesCollectionTest, RegionsAreClampedToTheGraphic) {
  auto g = markedGraphic(100, 100, "sheet");
  auto c = make<FlxFramesCollection>(g, FlxFrameCollectionType::TILES);
  // Both edges are clamped to 0..100 and the size follows from them. For x = 90 and width 20 the
  // right edge 110 becomes 100, leaving 10; for x = -5 and width 20 the right edge stays at 15,
  // leaving 15 from 0.
  struct Case {
    platform::Rectangle in, out;
  } cases[] = {
      {{90, 0, 20, 10}, {90, 0, 10, 10}},
      {{150, 0, 20, 10}, {100, 0, 0, 10}},
      {{-5, -5, 20, 20}, {0, 0, 15, 15}},
      {{10, 95, 5, 50}, {10, 95, 5, 5}},
      {{std::nan(""), 5, 10, 10}, {0, 5, 0, 10}},  // not a number from content: nothing of it
  };
  for (const Case& k : cases) {
    auto f = c->addSpriteSheetFrame(FlxRect::get(k.in.x, k.in.y, k.in.width, k.in.height));
    // A region wholly outside still yields a frame, only with no width, so the caller gets no null
    // here.
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->get_frame()->equals(FlxRect::weak(k.out.x, k.out.y, k.out.width, k.out.height))) << f->get_frame()->toString();
    // The source size is the clamped size too, not the one asked for.
    EXPECT_EQ(f->sourceSize->get_x(), k.out.width);
    EXPECT_EQ(f->sourceSize->get_y(), k.out.height);
  }
}

TEST_F(FlxFramesCollectionTest, LookupsByIndexAndName) {
  auto g = markedGraphic(16, 16, "g");
  auto c = make<FlxFramesCollection>(g, FlxFrameCollectionType::IMAGE);
  // The order of these two additions fixes the indices used below: 0 for the empty frame, 1 for
  // the named one.
  auto empty = c->addEmptyFrame(FlxRect::get(0, 0, 8, 4));
  auto named = c->pushFrame(namedFrame(g, "a"));
  EXPECT_EQ(c->getByIndex(-1), nullptr);
  EXPECT_EQ(c->getByIndex(c->get_numFrames()), nullptr);
  EXPECT_EQ(c->getByIndex(1), named);
  EXPECT_EQ(empty->type, FlxFrameType::EMPTY);
  EXPECT_EQ(empty->sourceSize->get_x(), 8);
  EXPECT_EQ(c->getIndexByName(std::nullopt), 0);  // the unnamed empty frame
  EXPECT_EQ(c->getIndexByName(std::string("a")), 1);
  EXPECT_EQ(c->getIndexByName(std::string("b")), -1);
  EXPECT_EQ(c->getFrameIndex(named.get()), 1);
  EXPECT_EQ(c->getFrameIndex(nullptr), -1);
}

TEST_F(FlxFramesCollectionTest, TypedCollectionsRegisterWithTheirGraphic) {
  auto g = markedGraphic(4, 4, "g");
  auto untyped = make<FlxFramesCollection>(g);
  auto user = make<FlxFramesCollection>(g, FlxFrameCollectionType::USER("a"));
  EXPECT_EQ(g->getFramesCollections(FlxFrameCollectionType::USER("a")).size(), 1u);
  EXPECT_TRUE(g->getFramesCollections(FlxFrameCollectionType::USER("b")).empty());
  // The collection made without a type shows up neither here nor in the count for USER("a") above.
  EXPECT_TRUE(g->getFramesCollections(FlxFrameCollectionType::IMAGE).empty());
  EXPECT_EQ(user->toString(), "(frames: [] | type: USER(a))");
}

TEST_F(FlxFramesCollectionTest, AddBorderOnThePlainCollectionRaises) {
  auto g = markedGraphic(4, 4, "g");
  auto c = make<FlxFramesCollection>(g, FlxFrameCollectionType::IMAGE);
  try {
    c->addBorder(FlxPoint::get(1, 1));
    // Reached only if the call returns normally. The catch then compares the message letter for
    // letter, which a check of the error type alone would not do.
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "To be overriden in subclasses");
  }
}

TEST_F(FlxFramesCollectionTest, DestroyedCollectionAnswersNoneAndLeavesTheRegistry) {
  auto g = markedGraphic(32, 32, "g");
  auto c = FlxImageFrame::fromGraphic(g);
  ASSERT_TRUE(c);
  // Taken before the destroy, since the collection gives null for its frame afterwards.
  auto frame = c->get_frame();
  c->destroy();
  EXPECT_EQ(c->get_frame(), nullptr);
  EXPECT_EQ(c->getByName("x"), nullptr);
  EXPECT_EQ(c->getIndexByName(std::nullopt), -1);
  EXPECT_EQ(c->pushFrame(namedFrame(g, "late")), nullptr);
  // Being destroyed is a state of the frame, not the end of its memory: the reference held here
  // keeps the object alive to be asked.
  EXPECT_TRUE(frame->isDestroyed());
  // The next request cuts a new collection instead of handing out the dead one.
  auto again = FlxImageFrame::fromGraphic(g);
  ASSERT_TRUE(again);
  EXPECT_NE(again, c);
  EXPECT_EQ(again->get_numFrames(), 1);
  c->destroy();  // twice is harmless
}

TEST_F(FlxFramesCollectionTest, SharedFramesOutliveTheCollectionDestroyedFirst) {
  auto g = markedGraphic(32, 32, "g");
  auto owner = make<FlxFramesCollection>(g, FlxFrameCollectionType::USER("owner"));
  auto f = owner->pushFrame(namedFrame(g, "run0001"));
  // A second collection holding the same frame (as a frame list cut does).
  struct Sharing : FlxFramesCollection {
    using FlxFramesCollection::FlxFramesCollection;
    // Gives the test a public way to adoptFrame, so that one frame can be put into two
    // collections.
    void share(const Ref<FlxFrame>& frame) { adoptFrame(frame); }
  };
  auto sharer = make<Sharing>(g, FlxFrameCollectionType::USER("sharer"));
  sharer->share(f);
  sharer->destroy();
  // The owner still holds the frame, so destroying the sharer must leave it whole, region
  // included.
  EXPECT_FALSE(f->isDestroyed());
  ASSERT_TRUE(f->get_frame());
  EXPECT_EQ(owner->getByName("run0001"), f);
  // And the other way round: the sharer keeps it when the owner goes first.
  auto sharer2 = make<Sharing>(g, FlxFrameCollectionType::USER("sharer"));
  sharer2->share(f);
  owner->destroy();
  EXPECT_FALSE(f->isDestroyed());
  EXPECT_EQ(sharer2->getByIndex(0), f);
  sharer2->destroy();
  // With the last collection holding it gone, the frame is destroyed, even though f still refers
  // to it. Holding by collections decides this, not plain references.
  EXPECT_TRUE(f->isDestroyed());
}

TEST_F(FlxFramesCollectionTest, TypeIsReachableByNameAsAnEnumeration) {
  auto g = markedGraphic(4, 4, "g");
  auto c = make<FlxFramesCollection>(g, FlxFrameCollectionType::USER("mine"));
  Dynamic t = Reflect::field(Dynamic(Ref<Object>(c)), "type");
  EXPECT_EQ(t.toString(), "FlxFrameCollectionType.USER(mine)");
  auto back = FlxFrameCollectionType::fromDynamic(t);
  // The conversion can come back empty, so it is checked before being dereferenced.
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, FlxFrameCollectionType::USER("mine"));
  // The name inside USER takes part in the comparison, so two user types are equal only when their
  // names match.
  EXPECT_NE(*back, FlxFrameCollectionType::USER("other"));
  EXPECT_THROW(Reflect::setField(Dynamic(Ref<Object>(c)), "type", Dynamic(3)), Error);
}
