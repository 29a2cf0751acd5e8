// Sound groups: membership agrees on both sides whichever side changes it,
// and the group's volume reaches what its playing members really output.

#include "engine/system/FlxSoundGroup.h"

#include "SoundTestKit.h"
#include "platform/SoundChannel.h"
#include "platform/SoundTransform.h"
#include "runtime/Reflect.h"

using namespace soundkit;

namespace {

class FlxSoundGroupTest : public SoundFixture {};

// Where the sound is listed, checked from both sides.
void expectOnlyIn(FlxSound& s, FlxSoundGroup* in, std::initializer_list<FlxSoundGroup*> groups) {
  EXPECT_EQ(s.get_group(), in);
  for (FlxSoundGroup* g : groups) {
    const auto n = std::count(g->sounds.begin(), g->sounds.end(), &s);
    EXPECT_EQ(n, g == in ? 1 : 0);
  }
}

}  // namespace

TEST_F(FlxSoundGroupTest, MembershipAgreesWhicheverSideChangesIt) {
  auto a = make<FlxSoundGroup>(), b = make<FlxSoundGroup>();
  auto s = make<FlxSound>();
  EXPECT_TRUE(a->add(s.get()));
  EXPECT_FALSE(a->add(s.get()));  // listed once
  expectOnlyIn(*s, a.get(), {a.get(), b.get()});
  EXPECT_TRUE(b->add(s.get()));  // moves
  expectOnlyIn(*s, b.get(), {a.get(), b.get()});
  s->set_group(a.get());  // the sound's setter does what the group's add does
  expectOnlyIn(*s, a.get(), {a.get(), b.get()});
  EXPECT_FALSE(b->remove(s.get()));  // not a member
  EXPECT_TRUE(a->remove(s.get()));
  expectOnlyIn(*s, nullptr, {a.get(), b.get()});
  s->set_group(b.get());
  s->set_group(nullptr);
  expectOnlyIn(*s, nullptr, {a.get(), b.get()});
  EXPECT_FALSE(a->add(nullptr));
  EXPECT_FALSE(a->remove(nullptr));

  // Held only by its group, a sound stays alive through a move.
  auto held = make<FlxSound>();
  FlxSound* raw = held.get();
  a->add(raw);
  held = nullptr;
  b->add(raw);
  expectOnlyIn(*raw, b.get(), {a.get(), b.get()});

  // A group that is dropped leaves its sounds without a group.
  auto c = make<FlxSoundGroup>(0.5);
  auto t = make<FlxSound>();
  c->add(t.get());
  c = nullptr;
  EXPECT_EQ(t->get_group(), nullptr);
  t->updateTransform();
  EXPECT_DOUBLE_EQ(t->_transform->volume, 1);
}

TEST_F(FlxSoundGroupTest, GroupVolumeReachesTheOutputOfPlayingMembersAtOnce) {
  auto g = make<FlxSoundGroup>();
  auto s = make<FlxSound>();
  s->loadEmbedded(tone(2.0, 0.5))->play();
  g->add(s.get());
  EXPECT_NEAR(peak(render(100), 0, 2205, 4410), 0.5, 0.01);
  g->set_volume(0.5);  // not waiting for the sound's next update
  EXPECT_NEAR(peak(render(100), 0, 2205, 4410), 0.25, 0.01);
  EXPECT_DOUBLE_EQ(g->set_volume(1.6), 1.6);  // not clamped
  EXPECT_DOUBLE_EQ(s->_channel->soundTransform()->volume, 1.6 * 1.0);
  g->set_volume(0);
  EXPECT_NEAR(peak(render(100), 0, 2205, 4410), 0.0, 1e-4);

  // A sound destroyed and let go while listed, then a volume change: safe.
  auto gone = make<FlxSound>();
  gone->loadEmbedded(tone(1.0))->play();
  g->add(gone.get());
  gone->destroy();
  gone = nullptr;
  g->set_volume(0.3);
  EXPECT_EQ(g->sounds.size(), 2u);
}

TEST_F(FlxSoundGroupTest, PauseAndResumeEveryMember) {
  auto g = make<FlxSoundGroup>();
  g->pause();  // empty: nothing
  g->resume();
  std::vector<Ref<FlxSound>> sounds;
  for (int i = 0; i < 2; ++i) {
    sounds.push_back(make<FlxSound>());
    sounds.back()->loadEmbedded(tone(2.0))->play();
    g->add(sounds.back().get());
  }
  render(200);
  g->pause();
  for (auto& s : sounds) {
    EXPECT_FALSE(s->get_playing());
    EXPECT_NEAR(s->get_time(), 200, 15);
  }
  render(300);
  g->resume();
  for (auto& s : sounds) {
    ASSERT_TRUE(s->get_playing());
    EXPECT_NEAR(s->_channel->position(), 200, 15);
  }
}

TEST_F(FlxSoundGroupTest, ReachableByName) {
  const Class* cls = Class::byName("engine.system.FlxSoundGroup");
  ASSERT_NE(cls, nullptr);
  const Dynamic args[] = {Dynamic(0.25)};
  Ref<Object> o = cls->create(args);
  auto* g = dynamic_cast<FlxSoundGroup*>(o.get());
  ASSERT_NE(g, nullptr);
  EXPECT_DOUBLE_EQ(g->get_volume(), 0.25);
  auto s = make<FlxSound>();
  Dynamic self(o.get());
  const Dynamic sound[] = {Dynamic(static_cast<Object*>(s.get()))};
  EXPECT_TRUE(Reflect::callMethod(self, "add", sound).asBool());
  EXPECT_EQ(s->get_group(), g);
  Reflect::setField(self, "volume", Dynamic(0.5));
  EXPECT_DOUBLE_EQ(s->_transform->volume, 0.5);  // through the setter
  EXPECT_EQ(Reflect::field(self, "sounds").length(), 1);
  EXPECT_TRUE(Reflect::callMethod(self, "remove", sound).asBool());
  EXPECT_EQ(s->get_group(), nullptr);
}
