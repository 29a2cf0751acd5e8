// The menus' pictures as the game asks for them: every key in the library
// it is asked in, atlases read back by the engine's readers and played by
// prefix and index the way the menus play them, and the sizes and places
// the menus' layouts depend on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "platform/BitmapData.h"
#include "runtime/Json.h"
#include "source/data/CreditsRows.h"
#include "tests/content/AudioCheck.h"
#include "tests/content/ContentEnv.h"
#include "tests/engine/EngineObjectsEnv.h"
#include "tools/content/kit/Catalogue.h"
#include "tools/content/menus/PixelWeek.h"

namespace {

using platform::BitmapData;

uint8_t channel(uint32_t argb, int shift) { return uint8_t((argb >> shift) & 0xFF); }

TEST(MenuPictures, EveryKeyTheMenusAskForIsInItsLibrary) {
  std::vector<std::string> keys{"menuDesat",
                                "menus/main/friends",
                                "menus/main/toplayer",
                                "backARROW",
                                "menus/credits/creditGrid",
                                "menus/credits/creditBG",
                                "menus/credits/creditArrow",
                                "Menu_Tracks",
                                "menubackgrounds/menu_stage",
                                "menudifficulties/easy",
                                "menudifficulties/normal",
                                "menudifficulties/hard",
                                "inkgrove_logo",
                                "brossel",
                                std::string(pixelweek::kFolder) + "sky",
                                std::string(pixelweek::kFolder) + "school",
                                std::string(pixelweek::kFolder) + "street"};
  for (const auto& row : credits::kDevelopers) keys.push_back("menus/credits/peeps/" + std::string(row.icon));
  for (const auto& row : credits::kGames) keys.push_back("menus/credits/games/" + std::string(row.logo));
  // Every week of the list needs its title picture and its backdrop.
  const auto list = content_test::text("assets/weeks/weekList.txt");
  ASSERT_TRUE(list);
  size_t start = 0;
  while (start < list->size()) {
    size_t end = list->find('\n', start);
    if (end == std::string::npos) end = list->size();
    const std::string name = list->substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    keys.push_back("storymenu/" + name);
    const Dynamic week = Json::parse(content_test::text("assets/weeks/" + name + ".json").value_or("{}"));
    const std::string background = week.get("weekBackground").isString() ? week.get("weekBackground").asString() : "";
    if (!background.empty()) keys.push_back("menubackgrounds/menu_" + background);
  }
  for (const auto& key : keys) {
    SCOPED_TRACE(key);
    Ref<BitmapData> image = content_test::picture(key);
    ASSERT_TRUE(image) << "missing or unreadable";
    EXPECT_GT(image->width(), 0);
    EXPECT_GT(image->height(), 0);
  }
}

// The main menu lists the adverts folder on disk and picks two at random;
// each is placed at (49, 133) or (1066, 133), beside the page that runs
// from x 234 to the right advert.
TEST(MenuPictures, AdvertsFitBesideThePage) {
  const std::filesystem::path folder = content_test::path("assets/images/menus/main/ads");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
  EXPECT_GE(names.size(), 2u);
  EXPECT_LE(names.size(), 4u);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    Ref<BitmapData> ad = content_test::picture("menus/main/ads/" + name);
    ASSERT_TRUE(ad);
    EXPECT_LE(49 + ad->width(), 234) << "the left advert runs under the page";
    EXPECT_LE(1066 + ad->width(), 1280) << "the right advert runs off the screen";
    EXPECT_LE(133 + ad->height(), 720);
  }
}

// The main menu is the only way into a song for a new player: every song of
// the catalogue stands in one of its rows, once.
TEST(MenuPictures, EverySongIsOnOneMainMenuRow) {
  for (const auto& song : kit::catalogue::kSongs) {
    int rows = 0;
    for (const auto& row : kit::catalogue::kMenuRows)
      rows += static_cast<int>(std::count(row.songs.begin(), row.songs.end(), song.id));
    EXPECT_EQ(rows, 1) << song.id;
  }
}

// Icons are shown at 8/31 of their size: 310 pixels wide make the 80-pixel
// columns of the menu rows. The main menu and loading card ask without a
// library, the pause menu with "shared", which has no fallback.
TEST(MenuPictures, EverySongHasAnIcon310WideInBothLibraries) {
  std::vector<std::string_view> ids;
  for (const auto& song : kit::catalogue::kSongs) ids.push_back(song.id);
  for (const auto& row : kit::catalogue::kMenuRows)
    for (std::string_view id : row.songs)
      if (!id.empty()) ids.push_back(id);
  for (std::string_view id : ids)
    for (kit::Library library : {kit::Library::Default, kit::Library::Shared}) {
      SCOPED_TRACE(std::string(id) + (library == kit::Library::Shared ? " (shared)" : ""));
      Ref<BitmapData> icon = content_test::picture("menus/main/icons/" + std::string(id), library);
      ASSERT_TRUE(icon);
      EXPECT_EQ(icon->width(), 310);
      EXPECT_LE(icon->height() * 8 / 31, 180 - 5 - 20) << "the icon and its name overrun the next line";
    }
}

// A song's icon is drawn from its catalogue card: its sky colour above the
// horizon at the left edge, its ground colour below it, and no two songs'
// icons the same picture.
TEST(MenuPictures, EverySongsIconShowsItsCatalogueCardColours) {
  std::vector<std::vector<uint8_t>> seen;
  for (const auto& song : kit::catalogue::kSongs) {
    SCOPED_TRACE(std::string(song.id));
    Ref<BitmapData> icon = content_test::picture("menus/main/icons/" + std::string(song.id));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getPixel32(24, 60), 0xFF000000u | song.card.sky);
    EXPECT_EQ(icon->getPixel32(24, 270), 0xFF000000u | song.card.ground);
    const std::vector<uint8_t> pixels = icon->getPixels(icon->rect());
    for (const auto& other : seen) EXPECT_NE(pixels, other) << "the same icon as an earlier song";
    seen.push_back(pixels);
  }
}

// menuDesat is tinted by every screen that uses it, so it holds no colour
// of its own and is light enough for a tint to show; it covers the screen
// when centred.
TEST(MenuPictures, MenuDesatIsALightGreyCoveringTheScreen) {
  Ref<BitmapData> desat = content_test::picture("menuDesat");
  ASSERT_TRUE(desat);
  EXPECT_GE(desat->width(), 1280);
  EXPECT_GE(desat->height(), 720);
  double sum = 0;
  for (int y = 0; y < desat->height(); y += 7)
    for (int x = 0; x < desat->width(); x += 7) {
      const uint32_t p = desat->getPixel32(x, y);
      ASSERT_EQ(channel(p, 24), 255) << "at " << x << ", " << y;
      const int r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
      ASSERT_LE(std::abs(r - g) + std::abs(g - b), 2) << "coloured at " << x << ", " << y;
      sum += r;
    }
  const double samples = double((desat->width() + 6) / 7) * double((desat->height() + 6) / 7);
  EXPECT_GT(sum / samples, 170);
}

// The top bar spans the screen from y 0 and is tall enough for the
// 24-point entries drawn on it at y 5.
TEST(MenuPictures, TopBarSpansTheScreenUnderItsEntries) {
  Ref<BitmapData> bar = content_test::picture("menus/main/toplayer");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->width(), 1280);
  EXPECT_GE(bar->height(), 5 + 30);
  EXPECT_LE(bar->height(), 86) << "the bar covers the friends banner at y 86";
  for (int x : {200, 250, 300, 350}) EXPECT_EQ(channel(bar->getPixel32(x, 18), 24), 255) << x;
}

// The backdrop drifts diagonally without end: its opposite edges must meet.
TEST(MenuPictures, CreditGridTilesWithoutSeams) {
  Ref<BitmapData> tile = content_test::picture("menus/credits/creditGrid");
  ASSERT_TRUE(tile);
  const int w = tile->width(), h = tile->height();
  for (int y = 0; y < h; ++y) ASSERT_EQ(tile->getPixel32(0, y), tile->getPixel32(w - 1, y)) << "row " << y;
  for (int x = 0; x < w; ++x) ASSERT_EQ(tile->getPixel32(x, 0), tile->getPixel32(x, h - 1)) << "column " << x;
}

// The credits panel is centred on the screen and holds both 298 × 501
// boxes, at (108, 175) and (874, 175), with their arrows 5 pixels outside;
// people and game tiles fit their box even at the 110 % hover scale.
TEST(MenuPictures, CreditsPanelHoldsBothBoxesAndEveryEntryFitsItsBox) {
  Ref<BitmapData> panel = content_test::picture("menus/credits/creditBG");
  Ref<BitmapData> arrow = content_test::picture("menus/credits/creditArrow");
  ASSERT_TRUE(panel);
  ASSERT_TRUE(arrow);
  const double left = (1280 - panel->width()) / 2.0, top = (720 - panel->height()) / 2.0;
  for (double boxX : {108.0, 874.0}) {
    EXPECT_LE(left, boxX - 5 - arrow->width());
    EXPECT_GE(left + panel->width(), boxX + 298 + 5 + arrow->width());
    EXPECT_LE(top, 175);
    EXPECT_GE(top + panel->height(), 175 + 501);
    // The box's middle is covered by the panel.
    EXPECT_EQ(channel(panel->getPixel32(int(boxX + 149 - left), int(175 + 250 - top)), 24), 255);
  }
  for (const auto& row : credits::kDevelopers) {
    SCOPED_TRACE(row.name);
    Ref<BitmapData> peep = content_test::picture("menus/credits/peeps/" + std::string(row.icon));
    ASSERT_TRUE(peep);
    EXPECT_LE(peep->width() * 1.1, 298);
    EXPECT_LE(peep->height() * 1.1, 501);
  }
  for (const auto& row : credits::kGames) {
    SCOPED_TRACE(row.title);
    Ref<BitmapData> tile = content_test::picture("menus/credits/games/" + std::string(row.logo));
    ASSERT_TRUE(tile);
    EXPECT_LE(tile->height() * 298.0 / tile->width() * 1.1, 501);
  }
}

TEST(MenuPictures, CreditsRowsAreDistinct) {
  ASSERT_EQ(credits::kDevelopers.size(), 8u);
  ASSERT_EQ(credits::kGames.size(), 5u);
  for (size_t i = 0; i < credits::kDevelopers.size(); ++i)
    for (size_t j = i + 1; j < credits::kDevelopers.size(); ++j) {
      EXPECT_NE(credits::kDevelopers[i].name, credits::kDevelopers[j].name);
      EXPECT_NE(credits::kDevelopers[i].icon, credits::kDevelopers[j].icon);
    }
  for (size_t i = 0; i < credits::kGames.size(); ++i)
    for (size_t j = i + 1; j < credits::kGames.size(); ++j) {
      EXPECT_NE(credits::kGames[i].title, credits::kGames[j].title);
      EXPECT_NE(credits::kGames[i].logo, credits::kGames[j].logo);
    }
}

// The difficulty picture is centred in a 308-pixel slot between the arrows.
TEST(MenuPictures, DifficultyNamesFitTheirSlot) {
  for (const char* name : {"easy", "normal", "hard"}) {
    SCOPED_TRACE(name);
    Ref<BitmapData> image = content_test::picture(std::string("menudifficulties/") + name);
    ASSERT_TRUE(image);
    EXPECT_LE(image->width(), 308);
  }
}

// The story menu centres a week's title and stands the left difficulty
// arrow 10 pixels after it and the right arrow 376 pixels after that: the
// right arrow's far edge must stay on the 1280-pixel screen.
TEST(MenuPictures, WeekTitlesLeaveRoomForTheDifficultyArrows) {
  const std::string xml = content_test::text("assets/images/campaign_menu_UI_assets.xml").value_or("");
  const size_t arrow = xml.find("name=\"arrow right");
  ASSERT_NE(arrow, std::string::npos);
  // The frame's full width (a trimmed frame gives it as frameWidth).
  const std::string frame = xml.substr(arrow, xml.find("/>", arrow) - arrow);
  const size_t full = frame.find("frameWidth=\"");
  const size_t widthAt = full != std::string::npos ? full + 12 : frame.find("width=\"") + 7;
  const int arrowWidth = std::stoi(frame.substr(widthAt));
  ASSERT_GT(arrowWidth, 0);
  for (const auto& week : kit::catalogue::kWeeks) {
    SCOPED_TRACE(week.file);
    Ref<BitmapData> title = content_test::picture("storymenu/" + std::string(week.file));
    ASSERT_TRUE(title);
    const double left = (1280 - title->width()) / 2.0;
    EXPECT_LE(left + title->width() + 10 + 376 + arrowWidth, 1280);
  }
}

class MenuAtlas : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  void TearDown() override { FlxG::shutdown(); }

  static int framesOf(FlxSprite& sprite, const std::string& name) {
    Ref<FlxAnimation> a = sprite.animation->getByName(name);
    return a ? a->get_numFrames() : 0;
  }
};

TEST_F(MenuAtlas, StoryMenuAtlasPlaysTheLockAndBothArrows) {
  Ref<FlxSprite> sprite = content_test::sparrowSprite("campaign_menu_UI_assets");
  ASSERT_TRUE(sprite);
  // Each prefix selects its own frames only: "arrow left" must not take
  // the frames of "arrow push left".
  struct Case {
    const char* prefix;
    int frames;
  };
  for (const Case& c : {Case{"lock", 1}, Case{"arrow left", 1}, Case{"arrow push left", 1}, Case{"arrow right", 1},
                        Case{"arrow push right", 1}}) {
    SCOPED_TRACE(c.prefix);
    sprite->animation->addByPrefix(c.prefix, c.prefix, 30);
    EXPECT_EQ(framesOf(*sprite, c.prefix), c.frames);
  }
}

TEST_F(MenuAtlas, TitleAtlasesPlayTheirPrefixesAndTheDancersIndices) {
  Ref<FlxSprite> logo = content_test::sparrowSprite("logoBumpin");
  ASSERT_TRUE(logo);
  logo->animation->addByPrefix("bump", "logo bumpin", 24, false);
  EXPECT_GT(framesOf(*logo, "bump"), 1);

  // The dancer's two halves: indices past the atlas would be dropped.
  Ref<FlxSprite> dancer = content_test::sparrowSprite("gfDanceTitle");
  ASSERT_TRUE(dancer);
  std::vector<int32_t> left{30}, right;
  for (int i = 0; i <= 14; ++i) left.push_back(i);
  for (int i = 15; i <= 29; ++i) right.push_back(i);
  dancer->animation->addByIndices("danceLeft", "gfDance", left, "", 24, false);
  dancer->animation->addByIndices("danceRight", "gfDance", right, "", 24, false);
  EXPECT_EQ(framesOf(*dancer, "danceLeft"), 16);
  EXPECT_EQ(framesOf(*dancer, "danceRight"), 15);

  Ref<FlxSprite> prompt = content_test::sparrowSprite("titleEnter");
  ASSERT_TRUE(prompt);
  prompt->animation->addByPrefix("idle", "Press Enter to Begin", 24);
  prompt->animation->addByPrefix("press", "ENTER PRESSED", 24);
  EXPECT_GT(framesOf(*prompt, "idle"), 0);
  EXPECT_GT(framesOf(*prompt, "press"), 0);
}

// The layout file places every title sprite on the 1280 × 720 screen.
TEST_F(MenuAtlas, TitleLayoutPlacesEverySpriteOnScreen) {
  const auto text = content_test::text("assets/images/gfDanceTitle.json");
  ASSERT_TRUE(text);
  const Dynamic layout = Json::parse(*text);
  for (const char* key : {"titlex", "titley", "startx", "starty", "gfx", "gfy", "bpm"})
    ASSERT_TRUE(layout.get(key).isNumber()) << key;
  EXPECT_GT(layout.get("bpm").asNumber(), 0);
  ASSERT_TRUE(layout.get("backgroundSprite").isString());
  struct Placed {
    const char* key;
    const char* x;
    const char* y;
  };
  for (const Placed& p : {Placed{"logoBumpin", "titlex", "titley"}, Placed{"gfDanceTitle", "gfx", "gfy"},
                          Placed{"titleEnter", "startx", "starty"}}) {
    SCOPED_TRACE(p.key);
    Ref<FlxSprite> sprite = content_test::sparrowSprite(p.key);
    ASSERT_TRUE(sprite);
    const double x = layout.get(p.x).asNumber(), y = layout.get(p.y).asNumber();
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + sprite->frameWidth, 1280);
    EXPECT_LE(y + sprite->frameHeight, 720);
  }
}

// The logo bumps and the dancer sways on the beats of the menu music, so
// the layout's tempo must be the loop's: the loop is a whole number of
// four-beat bars long at that tempo.
TEST(MenuTitle, LayoutTempoIsTheMenuMusicsTempo) {
  const Dynamic layout = Json::parse(content_test::text("assets/images/gfDanceTitle.json").value_or("{}"));
  ASSERT_TRUE(layout.get("bpm").isNumber());
  const double bpm = layout.get("bpm").asNumber();
  const auto bytes = platform::FileSystem::readBytes(content_test::path(kit::musicPath("ombrivo")));
  ASSERT_TRUE(bytes) << "the menu music is missing";
  platform::audio::PcmData pcm;
  std::string error;
  ASSERT_TRUE(audio_check::decode(*bytes, pcm, error)) << error;
  const double seconds = double(pcm.frames()) / pcm.rate;
  const double bars = seconds * bpm / 60 / 4;
  EXPECT_GE(bars, 1);
  EXPECT_NEAR(bars, std::round(bars), 0.02) << seconds << " s at " << bpm << " BPM";
}

// The character editor's tree row: a packer atlas whose frames 0 to 18
// loop as "treeLoop".
TEST_F(MenuAtlas, PixelTreesLoopThroughNineteenFrames) {
  const std::string key = std::string(pixelweek::kFolder) + "trees";
  Ref<BitmapData> image = content_test::picture(key);
  const auto list = content_test::text("assets/images/" + key + ".txt");
  ASSERT_TRUE(image);
  ASSERT_TRUE(list);
  Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromSpriteSheetPacker(image, *list);
  ASSERT_TRUE(frames);
  auto sprite = make<FlxSprite>();
  sprite->set_frames(frames);
  std::vector<int32_t> loop;
  for (int i = 0; i <= 18; ++i) loop.push_back(i);
  sprite->animation->add("treeLoop", loop, 12);
  EXPECT_EQ(framesOf(*sprite, "treeLoop"), 19);
  // The row is as wide as the sky it stands in front of.
  Ref<BitmapData> sky = content_test::picture(std::string(pixelweek::kFolder) + "sky");
  ASSERT_TRUE(sky);
  EXPECT_EQ(sprite->frameWidth, sky->width());
}

// The pixel dialogue box opens with its prefix and rests on one frame of
// "<prefix> instance 1" (index 4, or 11 for the third song's box); the
// portraits enter by their prefixes. Everything is enlarged 5.4 times, so
// the box must stay within the 1280-pixel screen.
TEST_F(MenuAtlas, PixelDialogueBoxesOpenAndRestOnTheirFrames) {
  const std::string folder(pixelweek::kFolder);
  struct Case {
    pixelweek::DialogueBox box;
    int resting;
  };
  // The first box's prefix and the resting indices are fixed by the
  // dialogue box; the other two prefixes are ours.
  ASSERT_EQ(pixelweek::kCalmBox.prefix, "Text Box Appear");
  for (const Case& c : {Case{pixelweek::kCalmBox, 4}, Case{pixelweek::kAngryBox, 4}, Case{pixelweek::kEvilBox, 11}}) {
    SCOPED_TRACE(std::string(c.box.key));
    Ref<FlxSprite> box = content_test::sparrowSprite(folder + std::string(c.box.key));
    ASSERT_TRUE(box);
    const std::string prefix(c.box.prefix);
    box->animation->addByPrefix("normalOpen", prefix, 24, false);
    box->animation->addByIndices("normal", prefix + " instance 1", {c.resting}, "", 24);
    EXPECT_GT(framesOf(*box, "normalOpen"), c.resting);
    EXPECT_EQ(framesOf(*box, "normal"), 1);
    EXPECT_LE(int(box->frameWidth * 5.4), 1280);
  }
  for (auto [key, prefix] : {std::pair{pixelweek::kPlayerPortrait, std::string_view("Boyfriend portrait enter")},
                             std::pair{pixelweek::kRivalPortrait, pixelweek::kRivalPortraitEnter}}) {
    SCOPED_TRACE(std::string(key));
    Ref<FlxSprite> face = content_test::sparrowSprite(folder + std::string(key));
    ASSERT_TRUE(face);
    face->animation->addByPrefix("enter", std::string(prefix), 24, false);
    EXPECT_GT(framesOf(*face, "enter"), 0);
  }
  for (std::string_view key : {pixelweek::kHand, pixelweek::kFace})
    EXPECT_TRUE(content_test::picture(folder + std::string(key))) << key;
  // The crazy form is drawn six times its frame width, centred on the screen.
  Ref<FlxSprite> crazy = content_test::sparrowSprite(folder + std::string(pixelweek::kCrazyForm));
  ASSERT_TRUE(crazy);
  crazy->animation->addByPrefix("idle", std::string(pixelweek::kCrazyFormPrefix), 24, false);
  EXPECT_GT(framesOf(*crazy, "idle"), 1);
  EXPECT_LE(crazy->frameWidth * 6, 1280);
  EXPECT_LE(crazy->frameHeight * 6, 720);
}

}  // namespace
