// A character drawn from an animation-atlas folder in a song: the real
// program's start-up, straight into the song screen of a built-in song whose
// opponent (tuskel) ships as images/characters/TUSKEL/ (Animation.json,
// spritemap.json, spritemap.png), headless on the stepped clock with its
// sound on the loopback device, so every frame is the same on every run.
// Once the loading card has gone the opponent dances on its stage; the frame
// is compared with our reference (tests/fixtures/pictures/song_atlas_opponent.png).

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "platform/BitmapData.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/source/RealProgram.h"
#include "tests/source/WholeSongRun.h"

namespace {

TEST(AtlasCharacterSongTest, TheOpponentDrawnFromItsAtlasFolderDancesOnItsStage) {
  // The card leaves four seconds into the count-in and is gone 1.6 s later.
  constexpr int kAfterTheCard = 6 * 60 + 30;
  bt_test::WholeSongRun run("cloudline", nullptr, 1280, 720);
  ASSERT_TRUE(run.ready());
  run.drawFrames = false;
  run.frames(kAfterTheCard);
  PlayState* song = bt_test::WholeSongRun::song();
  ASSERT_TRUE(song);
  ASSERT_TRUE(song->dad);
  EXPECT_EQ(song->dad->curCharacter, "tuskel");
  // Its frames are the atlas's, one drawn picture per frame of every label.
  const Ref<FlxFramesCollection>& frames = song->dad->get_frames();
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->type, FlxFrameCollectionType::IMAGE);
  EXPECT_TRUE(frames->getByName("Tuskel idle dance0"));
  EXPECT_TRUE(frames->getByName("Tuskel sing LEFT0"));
  run.drawFrames = true;
  run.drawEvery = 1;
  run.frames(1);
  Ref<platform::BitmapData> shot = run.app->captureFrame();
  ASSERT_TRUE(shot);
  shot->fillRect(bt_test::kCounterArea, 0xFF000000);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "song_atlas_opponent", 8, 400));
}

}  // namespace
