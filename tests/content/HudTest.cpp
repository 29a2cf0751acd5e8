// The HUD and UI pictures, read back from the content tree by the engine's
// own readers: every key where the game looks for it, every atlas prefix the
// game plays selecting that animation's frames and no others, and the
// placement rules the game applies drawn against correctly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ContentEnv.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/math/FlxPoint.h"
#include "platform/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "source/objects/AlphaCharacter.h"
#include "source/objects/AlphabetGlyphs.h"
#include "tests/engine/EngineObjectsEnv.h"
#include "tools/content/kit/Content.h"

namespace {

using platform::BitmapData;

// Where the opaque pixels of a picture lie.
struct Ink {
  int left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1 when none
  bool any() const { return left >= 0; }
};

Ink inkOf(const BitmapData& b, int minAlpha = 128) {
  Ink k;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if ((b.getPixel32(x, y) >> 24) >= uint32_t(minAlpha)) {
        if (!k.any()) k = {x, y, x, y};
        k.left = std::min(k.left, x), k.right = std::max(k.right, x);
        k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y);
      }
  return k;
}

class HudContent : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  void TearDown() override { FlxG::shutdown(); }

  // The frames the game's animation controller takes for `prefix`.
  static std::vector<Ref<FlxFrame>> played(FlxSprite& sprite, const std::string& prefix) {
    sprite.animation->addByPrefix(prefix, prefix, 24, true);
    std::vector<Ref<FlxFrame>> out;
    if (Ref<FlxAnimation> a = sprite.animation->getByName(prefix); a && a->frames)
      for (int32_t i : *a->frames) out.push_back(sprite.get_frames()->frames[size_t(i)]);
    return out;
  }

  // `prefix` selects at least one frame, each named exactly the prefix and
  // a frame number, so no neighbouring animation's frames slip in; returns
  // the frames.
  static std::vector<Ref<FlxFrame>> expectOwnFrames(FlxSprite& sprite, const std::string& prefix) {
    std::vector<Ref<FlxFrame>> frames = played(sprite, prefix);
    EXPECT_FALSE(frames.empty()) << "no frames for \"" << prefix << "\"";
    for (const Ref<FlxFrame>& f : frames) {
      const std::string name = f->name.value_or("");
      const std::string rest = name.substr(std::min(name.size(), prefix.size()));
      EXPECT_TRUE(!rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(c); }))
          << "\"" << prefix << "\" takes the frame \"" << name << "\"";
    }
    return frames;
  }
};

// ---- letter sprites

constexpr std::string_view kLetters = AlphabetGlyphs::letters;
constexpr std::string_view kNumbers = AlphabetGlyphs::numbers;
constexpr std::string_view kSymbols = AlphabetGlyphs::symbols;

// The frame-name prefix the letter sprites ask for, by style and kind.
std::string boldPrefix(char c) {
  const std::string glyph(1, c);
  if (kNumbers.find(c) != std::string_view::npos) return AlphabetGlyphs::boldNumberPrefix(glyph);
  if (kSymbols.find(c) == std::string_view::npos) return AlphaCharacter::boldLetterPrefix(glyph);
  return AlphaCharacter::boldSymbolPrefix(glyph);
}

std::string normalPrefix(char c) {
  const std::string glyph(1, c);
  if (std::isalpha(static_cast<unsigned char>(c))) return AlphaCharacter::letterPrefix(glyph);
  if (kNumbers.find(c) != std::string_view::npos) return AlphabetGlyphs::numberPrefix(glyph);
  return AlphaCharacter::symbolPrefix(glyph);
}

TEST_F(HudContent, EveryCharacterHasItsOwnLetterFramesInBothStyles) {
  Ref<FlxSprite> s = content_test::sparrowSprite("alphabet");
  ASSERT_TRUE(s);
  std::vector<std::string> prefixes;
  for (char c : kLetters) {
    prefixes.push_back(boldPrefix(c));
    prefixes.push_back(normalPrefix(c));
    prefixes.push_back(normalPrefix(char(std::toupper(c))));
  }
  for (std::string_view set : {kNumbers, kSymbols})
    for (char c : set) {
      prefixes.push_back(boldPrefix(c));
      prefixes.push_back(normalPrefix(c));
    }
  std::set<const FlxFrame*> seen;
  for (const std::string& p : prefixes) {
    SCOPED_TRACE(p);
    const auto frames = expectOwnFrames(*s, p);
    EXPECT_GE(frames.size(), 2u);  // a wobble, not a still
    for (const auto& f : frames) {
      EXPECT_TRUE(inkOf(*f->paint()).any());
      EXPECT_TRUE(seen.insert(f.get()).second) << "a frame played by two characters";
    }
  }
}

// The normal style stands every frame on the line 110 px below the text's
// top by its bottom edge, so a shared baseline must sit at one height in
// every frame; the game lifts "-" 16 px and "'" 20 px, and drops a bold "."
// 45 px, and those frames are drawn against that.
TEST_F(HudContent, LettersShareABaselineAfterTheGamesOwnCorrections) {
  Ref<FlxSprite> s = content_test::sparrowSprite("alphabet");
  ASSERT_TRUE(s);
  auto first = [&](const std::string& prefix) {
    const auto frames = played(*s, prefix);
    return frames.empty() ? Ink{} : inkOf(*frames.front()->paint());
  };
  auto height = [&](const std::string& prefix) {
    const auto frames = played(*s, prefix);
    return frames.empty() ? 0 : frames.front()->paint()->height();
  };
  // Normal style: the bottom of the ink of letters without descenders, as a
  // distance above the frame's bottom edge (which the game puts on its line).
  const int base = height("x lowercase") - first("x lowercase").bottom;
  for (const char* p : {"a lowercase", "z lowercase", "A capital", "W capital", "1", "0", "period", "exclamation point"}) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(height(p) - first(p).bottom, base, 3);
  }
  EXPECT_LT(height("g lowercase") - first("g lowercase").bottom, base - 8);  // descends
  // Capitals stand taller than the x-height.
  EXPECT_LT(first("H capital").top, first("x lowercase").top - 8);
  // A dash, lifted by 16, sits between the baseline and the x-height.
  const Ink dash = first("-");
  const int xTop = first("x lowercase").top, xBottom = first("x lowercase").bottom;
  EXPECT_GT((dash.top + dash.bottom) / 2 - 16, xTop);
  EXPECT_LT((dash.top + dash.bottom) / 2 - 16, xBottom);
  // An apostrophe, lifted by 20, reaches the capital height.
  EXPECT_NEAR(first("apostraphie").top - 20, first("H capital").top, 4);

  // Bold: frames keep the text's top; a period dropped by 45 sits on the
  // baseline, a dash pushed down 20 mid-height.
  const Ink h = first("H bold");
  EXPECT_NEAR(first("PERIOD bold").bottom + 45, h.bottom, 4);
  const Ink bdash = first("bold -");
  EXPECT_NEAR((bdash.top + bdash.bottom) / 2 + 20, (h.top + h.bottom) / 2, 8);
}

// No letter is cut at its frame's edge: in every frame of the letter
// sprites, drawn at its full size, the outermost rows and columns are clear.
TEST_F(HudContent, NoLetterTouchesTheEdgeOfItsFrame) {
  Ref<FlxSprite> s = content_test::sparrowSprite("alphabet");
  ASSERT_TRUE(s);
  for (const Ref<FlxFrame>& f : s->get_frames()->frames) {
    const Ref<BitmapData> shown = f->paint();
    const int w = shown->width(), h = shown->height();
    auto inked = [&](int x, int y) { return int((shown->getPixel32(x, y) >> 24) != 0); };
    int touching = 0;
    for (int x = 0; x < w; ++x) touching += inked(x, 0) + inked(x, h - 1);
    for (int y = 0; y < h; ++y) touching += inked(0, y) + inked(w - 1, y);
    EXPECT_EQ(touching, 0) << f->name.value_or("?") << ": border pixels with ink on them";
  }
}

// ---- check box

TEST_F(HudContent, CheckBoxStaysStillAcrossItsAnimationsDrawOffsets) {
  Ref<FlxSprite> s = content_test::sparrowSprite("checkboxanim");
  ASSERT_TRUE(s);
  struct Anim {
    const char* prefix;
    int offsetX, offsetY;
  };
  const Anim anims[] = {{"checkbox0", 0, 2}, {"checkbox anim reverse", 25, 28}, {"checkbox anim0", 34, 25},
                        {"checkbox finish", 3, 12}};
  // The game draws the box at 0.9 of its first frame's width, about that
  // frame's centre, and then moves it by the animation's draw offset.
  const Ref<FlxFrame> first = s->get_frames()->frames[0];
  const double scale = std::floor(first->sourceSize->get_x() * 0.9) / first->sourceSize->get_x();
  const double originX = first->sourceSize->get_x() / 2, originY = first->sourceSize->get_y() / 2;
  std::optional<std::pair<double, double>> box;  // the box's lower-left corner on screen
  for (const Anim& a : anims) {
    SCOPED_TRACE(a.prefix);
    const auto frames = expectOwnFrames(*s, a.prefix);
    ASSERT_FALSE(frames.empty());
    // The settled states are stills; the tick comes and goes over several.
    if (a.prefix == std::string("checkbox0") || a.prefix == std::string("checkbox finish"))
      EXPECT_EQ(frames.size(), 1u);
    else
      EXPECT_GE(frames.size(), 4u);
    for (const auto& f : frames) {
      // The tick overshoots the box's top right; its left and bottom edges
      // are the box's own.
      const Ref<BitmapData> drawn = f->paint();
      const Ink k = inkOf(*drawn);
      // No stroke runs into the frame's edge, where it would be cut off.
      EXPECT_TRUE(k.left > 0 && k.top > 0 && k.right < drawn->width() - 1 && k.bottom < drawn->height() - 1)
          << "ink " << k.left << "," << k.top << " to " << k.right << "," << k.bottom << " in a " << drawn->width()
          << " x " << drawn->height() << " frame";
      const std::pair<double, double> corner{originX + scale * (k.left - originX) - a.offsetX,
                                             originY + scale * (k.bottom - originY) - a.offsetY};
      if (!box) box = corner;
      EXPECT_NEAR(corner.first, box->first, 1.5);
      EXPECT_NEAR(corner.second, box->second, 1.5);
    }
  }
  // The first frame is the unchecked box; the game sizes the sprite by it.
  EXPECT_EQ(s->get_frames()->frames[0], played(*s, "checkbox0").front());
}

// ---- bars, countdown, ratings, digits

TEST_F(HudContent, BarFramesLeaveTheirMiddleToTheBar) {
  struct Bar {
    const char* key;
    int width, height;
  };
  for (const Bar& b : {Bar{"healthBar", 601, 19}, Bar{"timeBar", 400, 19}}) {
    SCOPED_TRACE(b.key);
    Ref<BitmapData> p = content_test::picture(b.key);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->width(), b.width);
    ASSERT_EQ(p->height(), b.height);
    // The game draws the bar 4 px in, the frame's size less 8.
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        const bool inside = x >= 4 && y >= 4 && x < b.width - 4 && y < b.height - 4;
        const uint32_t a = p->getPixel32(x, y) >> 24;
        if (inside) {
          ASSERT_EQ(a, 0u) << x << "," << y;
        }
      }
    EXPECT_EQ(p->getPixel32(b.width / 2, 1) >> 24, 255u);
    EXPECT_EQ(p->getPixel32(1, b.height / 2) >> 24, 255u);
  }
}

TEST_F(HudContent, SongScreenPicturesAreWhereEveryScreenLooksForThem) {
  using kit::Library;
  struct Key {
    std::string key;
    Library library;
    bool pixel;  // pixel art: enlarged by the game without smoothing
  };
  std::vector<Key> keys = {{"ready", Library::Default, false},
                           {"set", Library::Default, false},
                           {"go", Library::Default, false},
                           {"pixelUI/ready-pixel", Library::Default, true},
                           {"pixelUI/set-pixel", Library::Default, true},
                           {"pixelUI/date-pixel", Library::Default, true},
                           {"combo", Library::Shared, false},
                           {"pixelUI/combo-pixel", Library::Shared, true}};
  for (const char* r : {"sick", "good", "bad", "shit"}) {
    const std::string k = r;
    keys.push_back({"ratings/default/" + k, Library::Shared, false});
    keys.push_back({"ratings/plazmo/" + k, Library::Shared, false});
    keys.push_back({"ratings/default/" + k + "-pixel", Library::Shared, true});
    keys.push_back({"ratings/plazmo/" + k + "-pixel", Library::Shared, true});
    keys.push_back({k, Library::Default, false});
    keys.push_back({"pixelUI/" + k + "-pixel", Library::Default, true});
  }
  for (int d = 0; d < 10; ++d) {
    const std::string n = "num" + std::to_string(d);
    keys.push_back({"numbers/default/" + n, Library::Shared, false});
    keys.push_back({"numbers/plazmo/" + n, Library::Shared, false});
    keys.push_back({"numbers/default/" + n + "-pixel", Library::Shared, true});
    keys.push_back({"numbers/plazmo/" + n + "-pixel", Library::Shared, true});
    keys.push_back({n, Library::Default, false});
    keys.push_back({"pixelUI/" + n + "-pixel", Library::Default, true});
  }
  for (const Key& k : keys) {
    SCOPED_TRACE(k.key);
    Ref<BitmapData> p = content_test::picture(k.key, k.library);
    ASSERT_TRUE(p);
    ASSERT_TRUE(inkOf(*p).any());
    if (!k.pixel) {
      EXPECT_GE(p->height(), 60);
      continue;
    }
    // Pixel art: small, and every pixel either solid or clear.
    EXPECT_LE(p->height(), 16);
    for (int y = 0; y < p->height(); ++y)
      for (int x = 0; x < p->width(); ++x) {
        const uint32_t a = p->getPixel32(x, y) >> 24;
        ASSERT_TRUE(a == 0 || a == 255) << x << "," << y;
      }
  }
  // Combo digits sit 43 px apart at half their width: a digit keeps to
  // about that room.
  for (int d = 0; d < 10; ++d) {
    Ref<BitmapData> p = content_test::picture("numbers/default/num" + std::to_string(d), Library::Shared);
    ASSERT_TRUE(p);
    EXPECT_LE(p->width() / 2, 55);
    EXPECT_GE(p->width() / 2, 30);
  }
}


// ---- dialogue bubble

TEST_F(HudContent, SpeechBubbleOpensInPlaceAndShoutsWithoutMoving) {
  Ref<FlxSprite> s = content_test::sparrowSprite("speech_bubble");
  ASSERT_TRUE(s);
  struct Pair {
    const char* idle;
    const char* open;
    int offsetX, offsetY;  // the game's draw offset while it plays
  };
  const Pair pairs[] = {{"speech bubble normal", "Speech Bubble Normal Open", 10, 0},
                        {"AHH speech bubble", "speech bubble loud open", 50, 65},
                        {"speech bubble middle", "Speech Bubble Middle Open", 10, 0},
                        {"AHH Speech Bubble middle", "speech bubble Middle loud open", 50, 30}};
  std::optional<std::pair<double, double>> centre;
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.idle);
    const auto idle = expectOwnFrames(*s, p.idle);
    const auto open = expectOwnFrames(*s, p.open);
    ASSERT_FALSE(idle.empty());
    ASSERT_GE(open.size(), 3u);
    const Ink rest = inkOf(*idle.front()->paint());
    const Ink start = inkOf(*open.front()->paint());
    const Ink end = inkOf(*open.back()->paint());
    // Opening grows from small to the resting bubble.
    EXPECT_LT(start.right - start.left, (rest.right - rest.left) / 2);
    EXPECT_NEAR(end.right - end.left, rest.right - rest.left, 4);
    // Shouting keeps the bubble's middle where it was on screen.
    const std::pair<double, double> c{(rest.left + rest.right) / 2.0 - p.offsetX,
                                      (rest.top + rest.bottom) / 2.0 - p.offsetY};
    if (!centre) centre = c;
    EXPECT_NEAR(c.first, centre->first, 12);
    EXPECT_NEAR(c.second, centre->second, 40);  // the loud tail reaches higher
  }
  // At 0.9 from (70, 370) the bubble stays on the 1280 x 720 screen.
  const auto frames = played(*s, "speech bubble normal");
  ASSERT_FALSE(frames.empty());
  Ref<BitmapData> f = frames.front()->paint();
  EXPECT_LE(70 + f->width() * 0.9, 1280);
  EXPECT_LE(370 + f->height() * 0.9, 720);
}

// ---- platform look, pause menus, achievements

TEST_F(HudContent, PlatformLookPicturesFitWhereTheGamePlacesThem) {
  using kit::Library;
  const struct {
    const char* key;
    Library library;
  } keys[] = {{"huds/modernplazmo/vignette", Library::Shared},
              {"huds/modernplazmo/scoreBox", Library::Default},
              {"huds/modernplazmo/timeBarOverlay", Library::Shared},
              {"huds/modernplazmo/healthBarBG", Library::Shared},
              {"huds/modernplazmo/healthBar", Library::Shared},
              {"huds/modernplazmo/hammer", Library::Default},
              {"huds/modernplazmo/premium", Library::Default},
              {"huds/modernplazmo/friend", Library::Default},
              {"huds/modernplazmo/gameover/bg", Library::Default},
              {"huds/modernplazmo/gameover/leave button", Library::Default},
              {"huds/modernplazmo/gameover/reconnect button", Library::Default},
              {"huds/oldplazmo/inventory_wr", Library::Shared},
              {"huds/oldplazmo/inventory_mono", Library::Shared},
              {"huds/oldplazmo/chatIcon", Library::Shared},
              {"huds/oldplazmo/menuIcon", Library::Shared},
              {"huds/oldplazmo/points", Library::Default},
              {"huds/oldplazmo/hp_bg", Library::Shared},
              {"huds/oldplazmo/hp_bar", Library::Shared},
              {"huds/oldplazmo/hp_text", Library::Shared},
              {"huds/oldplazmo/playerlist_top", Library::Shared},
              {"huds/oldplazmo/playerlist_middle", Library::Shared},
              {"huds/oldplazmo/playerlist_bottom", Library::Shared},
              {"pauseMenu/old/pauseBG", Library::Shared},
              {"pauseMenu/modern/pauseBG", Library::Shared},
              {"pauseMenu/modern/leaveButton", Library::Shared},
              {"pauseMenu/modern/resetButton", Library::Shared},
              {"pauseMenu/modern/resumeButton", Library::Shared},
              {"chatBox", Library::Shared},
              {"gameLoading/box", Library::Shared},
              {"lockedachievement", Library::Default}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    Ref<BitmapData> p = content_test::picture(k.key, k.library);
    ASSERT_TRUE(p);
    EXPECT_TRUE(inkOf(*p).any());
    EXPECT_LE(p->width(), 1280);
    EXPECT_LE(p->height(), 720);
  }
  auto size = [](const char* key, Library library) {
    Ref<BitmapData> p = content_test::picture(key, library);
    return p ? std::pair<int, int>{p->width(), p->height()} : std::pair<int, int>{0, 0};
  };
  // The damage vignette covers the screen and leaves its middle clear.
  Ref<BitmapData> vignette = content_test::picture("huds/modernplazmo/vignette", Library::Shared);
  ASSERT_TRUE(vignette);
  EXPECT_EQ(vignette->width(), 1280);
  EXPECT_EQ(vignette->height(), 720);
  EXPECT_EQ(vignette->getPixel32(640, 360) >> 24, 0u);
  EXPECT_GT(vignette->getPixel32(2, 2) >> 24, 128u);
  // The health bar hangs from (W - 100, 10); its bar matches its track.
  EXPECT_EQ(size("huds/modernplazmo/healthBar", Library::Shared), size("huds/modernplazmo/healthBarBG", Library::Shared));
  EXPECT_LE(size("huds/modernplazmo/healthBarBG", Library::Shared).first, 100);
  EXPECT_EQ(size("huds/modernplazmo/timeBarOverlay", Library::Shared), (std::pair<int, int>{200, 8}));
  // A player-list badge, drawn at 0.6 from 8 px into its row, ends before
  // the name that starts 20 px in.
  for (const char* badge : {"huds/modernplazmo/hammer", "huds/modernplazmo/premium", "huds/modernplazmo/friend"}) {
    SCOPED_TRACE(badge);
    EXPECT_LE(8 + size(badge, Library::Default).first * 0.6, 20);
    EXPECT_LE(size(badge, Library::Default).second * 0.6, 28);
  }
  // The old health bar's fill sits at (3, 2) inside its track.
  const auto hpBg = size("huds/oldplazmo/hp_bg", Library::Shared), hpBar = size("huds/oldplazmo/hp_bar", Library::Shared);
  EXPECT_LE(hpBar.first + 3, hpBg.first);
  EXPECT_LE(hpBar.second + 2, hpBg.second);
  // The game-over buttons sit 20 px in from the panel's sides, side by side.
  const auto panel = size("huds/modernplazmo/gameover/bg", Library::Default);
  const auto leave = size("huds/modernplazmo/gameover/leave button", Library::Default);
  const auto reconnect = size("huds/modernplazmo/gameover/reconnect button", Library::Default);
  EXPECT_LE(20 + leave.first + reconnect.first + 20, panel.first);
  EXPECT_LE(leave.second + 23, panel.second);
  // Modern pause: buttons at 13, 194 and 375 across and 450 down.
  const auto modern = size("pauseMenu/modern/pauseBG", Library::Shared);
  for (const char* b : {"pauseMenu/modern/leaveButton", "pauseMenu/modern/resetButton", "pauseMenu/modern/resumeButton"}) {
    SCOPED_TRACE(b);
    const auto button = size(b, Library::Shared);
    EXPECT_LE(button.first, 181 - 8);
    EXPECT_LE(375 + button.first, modern.first);
    EXPECT_LE(450 + button.second, modern.second);
  }
}

TEST_F(HudContent, OldPauseButtonsStackAboveTheLeaveButton) {
  Ref<FlxSprite> s = content_test::sparrowSprite("pauseMenu/old/button", kit::Library::Shared);
  ASSERT_TRUE(s);
  const auto idle = expectOwnFrames(*s, "button idle");
  const auto select = expectOwnFrames(*s, "button select");
  ASSERT_EQ(idle.size(), 1u);
  ASSERT_EQ(select.size(), 1u);
  Ref<BitmapData> a = idle.front()->paint(), b = select.front()->paint();
  EXPECT_EQ(a->width(), b->width());
  EXPECT_EQ(a->height(), b->height());
  EXPECT_NE(a->getPixels(a->rect()), b->getPixels(b->rect()));
  // Resume and Reset from (463, 206) down, 5 px apart; Leave at (463, 510);
  // all inside the backdrop centred on the screen.
  EXPECT_LE(206 + 2 * (a->height() + 5), 510);
  Ref<BitmapData> bg = content_test::picture("pauseMenu/old/pauseBG", kit::Library::Shared);
  ASSERT_TRUE(bg);
  const double left = (1280 - bg->width()) / 2.0, top = (720 - bg->height()) / 2.0;
  EXPECT_GE(463, left);
  EXPECT_LE(463 + a->width(), left + bg->width());
  EXPECT_GE(206, top);
  EXPECT_LE(510 + a->height(), top + bg->height());
  // The song's credit lines start 140 px below the backdrop's top plus the
  // title's line (a 24 px font and its gutter, 5 px apart): the two upper
  // buttons end above them.
  EXPECT_LE(206 + 2 * a->height() + 5, top + 140 + 24 + 5);
}

TEST_F(HudContent, AchievementGridHoldsSixteenDistinctBadges) {
  Ref<BitmapData> grid = content_test::picture("achievementgrid");
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->width() % 150, 0);
  ASSERT_EQ(grid->height() % 150, 0);
  const int columns = grid->width() / 150;
  ASSERT_GE(columns * (grid->height() / 150), 16);
  std::set<std::vector<uint8_t>> badges;
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const platform::Rectangle cell((i % columns) * 150, (i / columns) * 150, 150, 150);
    auto b = BitmapData::create(150, 150, true, 0);
    b->copyPixels(*grid, cell, platform::Point(0, 0));
    const Ink k = inkOf(*b);
    ASSERT_TRUE(k.any());
    EXPECT_GE(k.right - k.left, 100);  // a whole badge in its own cell
    badges.insert(b->getPixels(b->rect()));
  }
  EXPECT_EQ(badges.size(), 16u);
}

}  // namespace
