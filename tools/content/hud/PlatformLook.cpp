// The platform look: HUD sets, pause menus and the game-over panel that
// imitate an online game platform's own interface. Unlike the rest of the
// HUD they are flat (no ink rims, no wobble): rounded dark panels, a blue
// accent, clean type; they keep the house palette.

#include <cmath>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/geom/Matrix.h"
#include "tools/content/hud/Hud.h"
#include "tools/content/hud/Lettering.h"
#include "tools/content/hud/Paint.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Style.h"

namespace hud {
namespace {

namespace st = kit::style;
using kit::Library;
using Pictures = std::vector<std::pair<std::string, Ref<platform::BitmapData>>>;

// Flat shapes have few edges, all smooth at half the usual supersampling.
Ref<platform::BitmapData> draw2(int w, int h, const kit::Paint& paint, int supersample = 2) {
  return kit::draw(w, h, paint, supersample);
}

// Flat type: the house strokes without a rim or a shake.
Pen flat(double scale, uint32_t colour) {
  Pen p;
  p.scale = scale;
  p.line = scale * 1.25;
  p.outline = 0;
  p.fill = colour;
  p.shade = colour;
  return p;
}

// A flat rounded rectangle.
void slab(platform::Graphics& g, double x, double y, double w, double h, double r, uint32_t rgb, double alpha = 1) {
  g.lineStyle();
  g.beginFill(rgb, alpha);
  g.drawRoundRect(x, y, w, h, 2 * r);
  g.endFill();
}

// A flat button: body, a darker lip along the bottom, and a label.
Ref<platform::BitmapData> button(int w, int h, uint32_t body, uint32_t lip, const char* label, double scale,
                                 uint32_t ink = st::kWhite) {
  return draw2(w, h, [&](platform::Graphics& g) {
    slab(g, 0, 0, w, h, 10, lip);
    slab(g, 0, 0, w, h - 4, 10, body);
    if (label) inkCentred(g, label, flat(scale, ink), w / 2.0, h / 2.0 + 5 * scale - 2);
  });
}

struct Writer {
  kit::Content& out;
  Pictures shown;
  void put(const std::string& key, const Ref<platform::BitmapData>& pic, Library library) {
    out.writePng(kit::imagePath(key, library), *pic);
    shown.emplace_back(key, pic);
  }
};

void modernHud(Writer& w) {
  // The damage vignette: red creeping in from the edges of the screen.
  w.put("huds/modernplazmo/vignette", draw2(1280, 720, [](platform::Graphics& g) {
          const uint32_t colours[] = {st::kRight, st::kRight, st::kRightShade};
          const double alphas[] = {0, 0.35, 0.85};
          const double ratios[] = {150, 215, 255};
          platform::Matrix m;
          m.createGradientBox(1280 * 1.42, 720 * 1.42, 0, -1280 * 0.21, -720 * 0.21);
          g.beginGradientFill(platform::GradientType::RADIAL, colours, alphas, ratios, &m);
          g.drawRect(0, 0, 1280, 720);
          g.endFill();
        }, 1),
        Library::Shared);

  // The score box at the bottom: three columns (score and accuracy at the
  // left quarter, misses and rank across the middle half, time at the right
  // quarter), so the dividers stand at a quarter and three quarters.
  w.put("huds/modernplazmo/scoreBox", draw2(560, 84, [](platform::Graphics& g) {
          slab(g, 0, 0, 560, 84, 16, st::kNight, 0.82);
          slab(g, 3, 3, 554, 4, 2, st::kNightLight);
          for (int i : {1, 3}) {
            g.beginFill(st::kDusk, 0.7);
            g.drawRect(140 * i - 1, 16, 2, 52);
            g.endFill();
          }
        }),
        Library::Default);

  // Over the 200 x 8 time bar: a rim with a shine along its top.
  w.put("huds/modernplazmo/timeBarOverlay", draw2(200, 8, [](platform::Graphics& g) {
          g.lineStyle(1.5, st::kNight);
          g.drawRoundRect(0.75, 0.75, 198.5, 6.5, 6);
          g.lineStyle();
          g.beginFill(st::kWhite, 0.8);
          g.drawRect(4, 1.5, 192, 1.5);
          g.endFill();
        }),
        Library::Shared);

  // The health bar in the top-right corner: a dark track and a green bar of
  // the same size (the game shows its left part by the health).
  w.put("huds/modernplazmo/healthBarBG", draw2(90, 20, [](platform::Graphics& g) {
          slab(g, 0, 0, 90, 20, 6, st::kNight, 0.9);
          slab(g, 3, 3, 84, 14, 4, st::kBlack, 0.55);
        }),
        Library::Shared);
  w.put("huds/modernplazmo/healthBar", draw2(90, 20, [](platform::Graphics& g) {
          slab(g, 3, 3, 84, 14, 4, st::kUpShade);
          slab(g, 3, 3, 84, 10, 4, st::kUp);
        }),
        Library::Shared);

  // Player-list badges, drawn at 0.6 in a 28 px row: 20 px wide, so at 8 px
  // into the row they end (12 px) where the name begins (20 px in).
  w.put("huds/modernplazmo/hammer", draw2(20, 20, [](platform::Graphics& g) {
          slab(g, 8, 6, 4, 13, 1.5, st::kEmberShade);
          slab(g, 2.5, 2, 15, 6, 2, st::kStone);
          slab(g, 2.5, 2, 15, 3, 2, st::kWhite, 0.5);
        }),
        Library::Default);
  w.put("huds/modernplazmo/premium", draw2(20, 20, [](platform::Graphics& g) {
          g.beginFill(st::kGold);
          g.moveTo(2, 16);
          g.lineTo(2.5, 5);
          g.lineTo(7, 10);
          g.lineTo(10, 2.5);
          g.lineTo(13, 10);
          g.lineTo(17.5, 5);
          g.lineTo(18, 16);
          g.lineTo(2, 16);
          g.endFill();
          slab(g, 2, 15, 16, 3, 1.5, st::kGoldShade);
        }),
        Library::Default);
  w.put("huds/modernplazmo/friend", draw2(20, 20, [](platform::Graphics& g) {
          g.beginFill(st::kDown);
          g.drawCircle(10, 6.25, 4.4);
          g.drawEllipse(2.5, 11.25, 15, 12.5);
          g.endFill();
        }),
        Library::Default);

  // The game-over panel and its two buttons (20 px in from the sides, 23 px
  // above the bottom).
  w.put("huds/modernplazmo/gameover/bg", draw2(540, 300, [](platform::Graphics& g) {
          slab(g, 0, 0, 540, 300, 18, st::kNight);
          slab(g, 0, 0, 540, 64, 18, st::kNightLight);
          g.beginFill(st::kNightLight);
          g.drawRect(0, 40, 540, 24);
          g.endFill();
          inkCentred(g, "Disconnected", flat(2.6, st::kWhite), 270, 45);
          inkCentred(g, "You lost the connection", flat(1.9, st::kPaperShade), 270, 128);
          inkCentred(g, "to the song.", flat(1.9, st::kPaperShade), 270, 164);
        }),
        Library::Default);
  w.put("huds/modernplazmo/gameover/leave button", button(240, 60, st::kStone, st::kStoneShade, "Leave", 2.4),
        Library::Default);
  w.put("huds/modernplazmo/gameover/reconnect button",
        button(240, 60, st::kDown, st::kDownShade, "Reconnect", 2.4), Library::Default);
}

void oldHud(Writer& w) {
  // The hotbar over the health bar: five slots, the first holding the stage's
  // item.
  auto hotbar = [](bool fire) {
    return draw2(330, 66, [fire](platform::Graphics& g) {
      for (int i = 0; i < 5; ++i) {
        slab(g, 6 + i * 64, 4, 58, 58, 8, st::kNight, 0.75);
        slab(g, 6 + i * 64, 4, 58, 58, 8, i == 0 ? st::kWhite : st::kDusk, i == 0 ? 0.9 : 0.0);
        g.lineStyle(2, i == 0 ? st::kWhite : st::kDusk, 0.9);
        g.drawRoundRect(7 + i * 64, 5, 56, 56, 14);
        g.lineStyle();
        inkCentred(g, std::to_string(i + 1), flat(1.1, st::kPaperShade), 16 + i * 64, 21);
      }
      if (fire) {
        g.beginFill(st::kEmber);
        g.moveTo(35, 54);
        g.curveTo(18, 46, 28, 28);
        g.curveTo(30, 38, 36, 36);
        g.curveTo(32, 22, 42, 14);
        g.curveTo(42, 28, 48, 34);
        g.curveTo(56, 48, 35, 54);
        g.endFill();
        g.beginFill(st::kGold);
        g.drawEllipse(29, 38, 14, 16);
        g.endFill();
      } else {
        // A microphone.
        slab(g, 29, 14, 14, 24, 7, st::kStone);
        slab(g, 31, 16, 5, 20, 2, st::kWhite, 0.6);
        g.lineStyle(3, st::kStoneShade);
        g.moveTo(24, 30);
        g.curveTo(24, 44, 36, 44);
        g.curveTo(48, 44, 48, 30);
        g.moveTo(36, 44);
        g.lineTo(36, 54);
        g.lineStyle();
      }
    });
  };
  w.put("huds/oldplazmo/inventory_wr", hotbar(true), Library::Shared);
  w.put("huds/oldplazmo/inventory_mono", hotbar(false), Library::Shared);

  w.put("huds/oldplazmo/chatIcon", draw2(44, 44, [](platform::Graphics& g) {
          slab(g, 0, 0, 44, 44, 8, st::kNight, 0.7);
          slab(g, 9, 10, 26, 18, 6, st::kWhite);
          g.beginFill(st::kWhite);
          g.moveTo(14, 26);
          g.lineTo(12, 35);
          g.lineTo(22, 27);
          g.endFill();
        }),
        Library::Shared);
  w.put("huds/oldplazmo/menuIcon", draw2(44, 44, [](platform::Graphics& g) {
          slab(g, 0, 0, 44, 44, 8, st::kNight, 0.7);
          for (int i = 0; i < 3; ++i) slab(g, 10, 12 + i * 8, 24, 4, 2, st::kWhite);
        }),
        Library::Shared);
  w.put("huds/oldplazmo/points", draw2(64, 64, [](platform::Graphics& g) {
          g.beginFill(st::kGoldShade);
          g.drawCircle(32, 33, 29);
          g.endFill();
          g.beginFill(st::kGold);
          g.drawCircle(31, 31, 26);
          g.endFill();
          inkCentred(g, "P", flat(3, st::kWhite), 31, 46);
        }),
        Library::Default);

  // The health bar: the fill sits at (3, 2) of the track and the caption at
  // (116, 5).
  w.put("huds/oldplazmo/hp_bg", draw2(226, 28, [](platform::Graphics& g) {
          slab(g, 0, 0, 226, 28, 6, st::kNight, 0.85);
        }),
        Library::Shared);
  w.put("huds/oldplazmo/hp_bar", draw2(220, 24, [](platform::Graphics& g) {
          slab(g, 0, 0, 220, 24, 4, st::kUpShade);
          slab(g, 0, 0, 220, 15, 4, st::kUp);
        }),
        Library::Shared);
  w.put("huds/oldplazmo/hp_text", draw2(100, 18, [](platform::Graphics& g) {
          Pen p = flat(1.3, st::kWhite);
          ink(g, setLine("Health", p, {2, 1}), p);
        }),
        Library::Shared);

  // The player list panel: caps and a one-pixel body the game stretches.
  w.put("huds/oldplazmo/playerlist_top", draw2(200, 12, [](platform::Graphics& g) {
          g.beginFill(st::kNight);
          g.drawRoundRectComplex(0, 0, 200, 12, 10, 10, 0, 0);
          g.endFill();
        }),
        Library::Shared);
  w.put("huds/oldplazmo/playerlist_middle", draw2(200, 1, [](platform::Graphics& g) { slab(g, 0, 0, 200, 1, 0, st::kNight); }, 1),
        Library::Shared);
  w.put("huds/oldplazmo/playerlist_bottom", draw2(200, 12, [](platform::Graphics& g) {
          g.beginFill(st::kNight);
          g.drawRoundRectComplex(0, 0, 200, 12, 0, 0, 10, 10);
          g.endFill();
        }),
        Library::Shared);
}

void pauseMenus(Writer& w) {
  // Old look: a panel centred on the screen (top at 125), the song's title
  // floating 30 px above it; buttons 354 x 36 from (463, 206) down, then
  // the credit lines from about 170 px below the panel's top, then "Leave
  // Game" at (463, 510). Thin rules part the three blocks.
  w.put("pauseMenu/old/pauseBG", draw2(440, 470, [](platform::Graphics& g) {
          slab(g, 0, 0, 440, 470, 14, st::kNight, 0.88);
          slab(g, 0, 0, 440, 64, 14, st::kNightLight, 0.9);
          g.beginFill(st::kNightLight, 0.9);
          g.drawRect(0, 44, 440, 20);
          g.endFill();
          inkCentred(g, "Paused", flat(2.0, st::kWhite), 220, 40);
          g.beginFill(st::kDusk);
          g.drawRect(20, 64, 400, 2);
          g.drawRect(40, 164, 360, 1);
          g.drawRect(40, 372, 360, 1);
          g.endFill();
          g.lineStyle(2, st::kDusk);
          g.drawRoundRect(1, 1, 438, 468, 26);
          g.lineStyle();
        }),
        Library::Shared);
  {
    kit::SparrowAtlas atlas;
    atlas.add("button idle", {button(354, 36, st::kNightLight, st::kNight, nullptr, 0)});
    atlas.add("button select", {draw2(354, 36, [](platform::Graphics& g) {
                slab(g, 0, 0, 354, 36, 10, st::kDownShade);
                slab(g, 0, 0, 354, 33, 10, st::kDown);
                g.lineStyle(2, st::kWhite);
                g.drawRoundRect(2, 2, 350, 29, 14);
                g.lineStyle();
              })});
    atlas.expect("button idle", 1);
    atlas.expect("button select", 1);
    atlas.write(w.out, "pauseMenu/old/button", Library::Shared);
  }

  // Modern look: the song's icon 218 px high from 190 px down, and the
  // three buttons at 13, 194 and 375 px across, 450 px down; the game tints
  // them grey and shows the chosen one white.
  w.put("pauseMenu/modern/pauseBG", draw2(556, 524, [](platform::Graphics& g) {
          slab(g, 0, 0, 556, 524, 22, st::kNight, 0.94);
          slab(g, 13, 184, 530, 230, 14, st::kBlack, 0.35);
        }),
        Library::Shared);
  const struct {
    const char* key;
    const char* label;
    uint32_t body, lip;
  } modern[] = {{"leaveButton", "Leave", st::kRight, st::kRightShade},
                {"resetButton", "Reset", st::kGold, st::kGoldShade},
                {"resumeButton", "Resume", st::kUp, st::kUpShade}};
  for (const auto& b : modern)
    w.put(std::string("pauseMenu/modern/") + b.key, button(168, 60, b.body, b.lip, b.label, 2.2), Library::Shared);
}

}  // namespace

void makePlatformLook(kit::Content& out) {
  Writer w{out, {}};
  modernHud(w);
  oldHud(w);
  pauseMenus(w);
  kit::previewPictures(out, "platform-look", w.shown);
}

}  // namespace hud
