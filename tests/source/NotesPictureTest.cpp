// Notes and receptors as a player sees them, drawn by a game on a hidden
// 1280 x 720 window from the build's note atlas: both rows of receptors (the
// player's with a lane held and a lane lit, tinted by the user's colours),
// head notes of every lane on their way up, a hold whose pieces reach back
// from its head, a hurt note, and a splash over a receptor. The frame is
// compared with a reference picture (tests/fixtures/pictures/notes_*.png).

#include <gtest/gtest.h>

#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxState.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "platform/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteSplash.h"
#include "source/play/notes/StrumNote.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/source/GamePictureEnv.h"

namespace notespicturetest {

class NotesPictureTest : public GamePictureEnv {
 protected:
  void SetUp() override {
    if (!openGameWindow(0xFF2A2F45u)) GTEST_SKIP() << "no window available";
    Conductor::changeBPM(100);
  }
  template <class T>
  Ref<T> show(Ref<T> object) {
    FlxG::get_state()->add(object);
    return object;
  }
  Ref<platform::BitmapData> picture() {
    frame();
    app->drawFrame();
    return app->captureFrame();
  }
};

TEST_F(NotesPictureTest, ReceptorsNotesHoldAndSplash) {
  // The user's colours: lane 1 turned a third of the way round, lane 3 paler.
  ClientPrefs::arrowHSV.setAt(1, Dynamic::array({Dynamic(120), Dynamic(0), Dynamic(0)}));
  ClientPrefs::arrowHSV.setAt(3, Dynamic::array({Dynamic(0), Dynamic(-50), Dynamic(10)}));
  std::vector<Ref<StrumNote>> receptors;
  for (int32_t side = 0; side < 2; ++side) {
    for (int32_t lane = 0; lane < 4; ++lane) {
      Ref<StrumNote> s = show(make<StrumNote>(42, 50, lane, side));
      s->postAddedToGroup();
      receptors.push_back(s);
    }
  }
  receptors[5]->playAnim("pressed", true);
  receptors[7]->playAnim("confirm", true);
  receptors[5]->animation->get_curAnim()->pause();
  receptors[7]->animation->get_curAnim()->pause();

  // Heads of every lane, each lower than the one before; the player's in
  // the user's colours.
  for (int32_t lane = 0; lane < 4; ++lane) {
    for (int32_t side = 0; side < 2; ++side) {
      if (side == 0 && lane == 2) continue;  // the hold's lane
      Ref<Note> n = show(make<Note>(0, lane));
      n->mustPress = side == 1;
      n->set_noteType(std::string());
      n->set_x(receptors[side * 4 + lane]->get_x() + n->offsetX);
      n->set_y(200 + 90 * lane);
    }
  }
  // A hold in the opponent's lane 2: the head, then pieces going down, each
  // one step long (the last, its end, unstretched).
  std::vector<Ref<Note>> hold{make<Note>(0, 2)};
  for (int k = 1; k <= 3; ++k) hold.push_back(make<Note>(150.0 * k, 2, hold.back(), true));
  double y = 380 + 56;
  for (size_t k = 1; k < hold.size(); ++k) {
    Note& n = *hold[k];
    n.set_x(receptors[2]->get_x() + n.offsetX);
    n.set_y(y);
    y += n.get_height();
  }
  hold[0]->set_x(receptors[2]->get_x());
  hold[0]->set_y(380);
  for (size_t k = hold.size(); k-- > 0;) show(hold[k]);
  // A hurt note on the player's lane 0.
  Ref<Note> hurt = show(make<Note>(0, 0));
  hurt->mustPress = true;
  hurt->set_noteType(std::string("Hurt Note"));
  hurt->set_x(receptors[4]->get_x());
  hurt->set_y(600);
  // A splash over the player's lane 2 (placed from the receptor's corner, as
  // the song screen places it), on its second frame.
  // The splash draws one of its two looks at random: the generator is
  // seeded so the picture does not depend on what ran before.
  FlxG::random->set_initialSeed(2);
  Ref<NoteSplash> splash = show(make<NoteSplash>());
  splash->setupNoteSplash(receptors[6]->get_x(), receptors[6]->get_y(), 2);
  splash->animation->get_curAnim()->set_curFrame(1);
  splash->animation->get_curAnim()->pause();

  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "notes_receptors", 2, 400));
}

}  // namespace notespicturetest
