// The main menu's pictures, laid out for a 1280 × 720 screen whose page
// runs from x 234 (the friends banner) to about x 1034, between the two
// adverts at x 49 and x 1066 (y 133), under the top bar at y 0 that carries
// the "Credits" (x 200) and "Options" (x 300) entries 5 pixels down. Song
// icons are 310 pixels wide, shown at 8/31 (80 pixels) in rows 95 pixels
// apart. Also menuDesat, the light grey backdrop that the free-play,
// options and editor screens tint, and the credits' back arrow.

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Catalogue.h"
#include "tools/content/kit/Random.h"
#include "tools/content/menus/Art.h"
#include "tools/content/menus/Menus.h"

namespace menus {

namespace {

using platform::Graphics;

constexpr int kIconSize = 310;

uint32_t grey(int v) { return uint32_t(v) << 16 | uint32_t(v) << 8 | uint32_t(v); }

// An arrow of one of the four directions (0 left, 1 down, 2 up, 3 right),
// centred on (cx, cy).
void directionArrow(Graphics& g, double cx, double cy, double size, int direction, uint32_t rgb, double outline) {
  static constexpr std::array<std::array<double, 2>, 7> kLeft{{{-0.5, 0}, {0, -0.46}, {0, -0.2}, {0.46, -0.2},
                                                             {0.46, 0.2}, {0, 0.2}, {0, 0.46}}};
  const double angle = std::array{0.0, -std::numbers::pi / 2, std::numbers::pi / 2, std::numbers::pi}[direction];
  std::vector<Vec> pts;
  for (const auto& p : kLeft) {
    const double x = p[0] * std::cos(angle) - p[1] * std::sin(angle);
    const double y = p[0] * std::sin(angle) + p[1] * std::cos(angle);
    pts.push_back({cx + x * size, cy + y * size});
  }
  fill(g, pts, rgb, outline, false);
}

// Light and neutral, so that a tint colours it whole: a soft stage glow,
// wide diagonal bands and scattered direction arrows, each a grey with one
// shade step below it.
Ref<platform::BitmapData> menuDesat() {
  constexpr int w = 1300, h = 740;
  return kit::draw(
      w, h,
      [&](Graphics& g) {
        box(g, 0, 0, w, h, grey(222), 0);
        circle(g, w / 2.0, h / 2.0, 520, grey(230), 0);
        circle(g, w / 2.0, h / 2.0, 360, grey(238), 0);
        for (int i = -3; i < 8; ++i) {
          const double x = i * 260.0;
          const std::array<Vec, 4> band{Vec{x, double(h)}, Vec{x + 120, double(h)}, Vec{x + 120 + 420, 0},
                                        Vec{x + 420, 0}};
          fill(g, band, grey(250), 0, false, 0.35);
        }
        kit::Random random(0x9E3779B9u);
        auto next = [&] { return random.next(); };
        for (int row = 0; row < 5; ++row)
          for (int col = 0; col < 8; ++col) {
            const double x = 90 + col * 160 + (row % 2) * 80 + double(next() % 40) - 20;
            const double y = 80 + row * 150 + double(next() % 40) - 20;
            const double size = 56 + double(next() % 30);
            const int direction = int(next() % 4);
            directionArrow(g, x + 5, y + 6, size, direction, grey(196), 0);
            directionArrow(g, x, y, size, direction, grey(212), 0);
          }
      },
      2);
}

Ref<platform::BitmapData> topLayer() {
  constexpr int w = 1280, h = 42;
  Scene s;
  Graphics& g = s.layer();
  box(g, 0, 0, w, h, st::kNight, 0);
  box(g, 0, h - 4, w, 4, st::kNightLight, 0);
  // The game's emblem at the left: two notes on a gold disc.
  circle(g, 32, 20, 15, st::kGold, st::kOutlineSmall);
  circle(g, 27, 26, 5, st::kInk, 0);
  circle(g, 37, 23, 5, st::kInk, 0);
  stroke(g, {31, 26}, {31, 11}, 2.5);
  stroke(g, {41, 23}, {41, 9}, 2.5);
  stroke(g, {31, 11}, {41, 9}, 2.5);
  // The player's own badge at the right. Nothing here is drawn as a button
  // (a search field, say) that the menu does not answer.
  box(g, 1150, 9, 60, 22, st::kGoldShade, 0, 11);
  circle(g, 1162, 20, 7, st::kGold, st::kOutlineSmall);
  circle(g, 1246, 20, 14, st::kPlayerBlue, st::kOutlineSmall);
  circle(g, 1246, 16, 6, st::kSkin, 0);
  box(g, 1238, 23, 16, 8, st::kPlayerBlueShade, 0, 4);
  s.text("240", 1174, 11, 13, st::kPaper, 0);
  s.text("Tavrel", 54, 9, 17, st::kPaper, 0);
  return s.render(w, h, kArtSupersample);
}

Ref<platform::BitmapData> friends() {
  constexpr int w = 800, h = 232;
  Scene s;
  Graphics& back = s.layer();
  panel(back, 2, 2, w - 4, h - 4, st::kNightLight, st::kNight, st::kOutlineProp, 14);
  s.text("Friends", 22, 12, 22, st::kPaper, 0);
  s.text("(6)", 116, 15, 18, st::kStone, 0, Align::Left, false);
  constexpr double cardW = 104, cardH = 112, gap = 22, top = 52;
  const double left = (w - (6 * cardW + 5 * gap)) / 2;
  Graphics& cards = s.layer();
  for (size_t i = 0; i < kit::catalogue::kCast.size(); ++i) {
    const double x = left + double(i) * (cardW + gap);
    box(cards, x, top, cardW, cardH, st::kDusk, 0, 14);
    castBust(cards, kit::catalogue::kCast[i].id, x + cardW / 2, top + 84, 26, 78);
  }
  // Covers the shoulders below the cards, then rings each card.
  Graphics& front = s.layer();
  box(front, 6, top + cardH, w - 12, h - top - cardH - 10, st::kNightLight, 0);
  for (size_t i = 0; i < kit::catalogue::kCast.size(); ++i) {
    const double x = left + double(i) * (cardW + gap);
    front.lineStyle(st::kOutlineProp, st::kInk);
    front.drawRoundRect(x, top, cardW, cardH, 28);
    front.lineStyle();
    circle(front, x + cardW - 10, top + cardH - 10, 8, i % 3 == 2 ? st::kStone : st::kUp, st::kOutlineSmall);
    s.text(kit::catalogue::kCast[i].id, x + cardW / 2, top + cardH + 10, 16, st::kPaper, 0, Align::Center);
  }
  return s.render(w, h);
}

// An advert for one of our songs: its card colours, its emblem, its title
// and a play button.
Ref<platform::BitmapData> advert(const kit::catalogue::Song& song, std::string_view tagline) {
  constexpr int w = 165, h = 450;
  const CardColours card = songCard(song.id);
  Scene s;
  Graphics& g = s.layer();
  box(g, 1.5, 1.5, w - 3, h - 3, card.ground, 0, 12);
  box(g, 1.5, 1.5, w - 3, 250, card.sky, 0, 12);
  box(g, 1.5, 200, w - 3, 52, card.sky, 0);
  circle(g, w / 2.0, 150, 70, st::kWhite, 0, 0.18);
  songEmblem(g, song.id, w / 2.0, 150, 128);
  g.lineStyle(st::kOutlineProp, st::kInk);
  g.drawRoundRect(1.5, 1.5, w - 3, h - 3, 24);
  g.lineStyle();
  Graphics& sticker = s.layer();
  const std::array<Vec, 4> tag{Vec{-6, 16}, Vec{92, 10}, Vec{96, 44}, Vec{-6, 50}};
  fill(sticker, tag, st::kCompanionRed, st::kOutlineSmall);
  s.text("NEW SONG", 10, 20, 15, st::kWhite, 0);
  // The title on two lines when it has two words.
  const std::string title(song.title);
  const size_t blank = title.find(' ');
  double y = 262;
  for (const std::string& line : blank == std::string::npos
                                     ? std::vector<std::string>{title}
                                     : std::vector<std::string>{title.substr(0, blank), title.substr(blank + 1)}) {
    s.text(line, w / 2.0, y, 26, st::kWhite, 3, Align::Center);
    y += 34;
  }
  const bool lightGround = card.ground == st::kPaper || card.ground == st::kPaperShade;
  s.text(tagline, w / 2.0, y + 4, 14, lightGround ? st::kStoneShade : st::kPaperShade, 0, Align::Center, false);
  Graphics& button = s.layer();
  panel(button, 18, h - 72, w - 36, 48, st::kUp, st::kUpShade, st::kOutlineSmall, 12);
  s.text("PLAY", w / 2.0, h - 66, 22, st::kWhite, 2, Align::Center);
  return s.render(w, h, kArtSupersample);
}

// A song's icon: its card with a rolling horizon and its emblem. Icons are
// mostly shown at a quarter of their size, so four samples a pixel do.
Ref<platform::BitmapData> songIcon(std::string_view id) {
  const CardColours card = songCard(id);
  return kit::draw(kIconSize, kIconSize, [&](Graphics& g) {
    constexpr double inset = 4, size = kIconSize - 2 * inset, corner = 34;
    box(g, inset, inset, size, size, card.sky, 0, corner);
    const std::array<Vec, 7> ground{Vec{inset, 214}, Vec{80, 196}, Vec{170, 226}, Vec{250, 200},
                                    Vec{inset + size, 212}, Vec{inset + size, inset + size - corner},
                                    Vec{inset, inset + size - corner}};
    fill(g, ground, card.ground, 0, true);
    box(g, inset, 230, size, size - 226, card.ground, 0, corner);
    circle(g, 155, 140, 100, st::kWhite, 0, 0.15);
    songEmblem(g, id, 155, 150, 210);
    g.lineStyle(6, st::kInk);
    g.drawRoundRect(inset, inset, size, size, corner * 2);
    g.lineStyle();
  }, 2);
}

Ref<platform::BitmapData> backArrow() {
  return kit::draw(76, 58, [](Graphics& g) { leftArrow(g, 3, 3, 70, 52, st::kWhite, st::kPaperShade, 3.5); });
}

}  // namespace

void makeMainMenu(kit::Content& out) {
  const Ref<platform::BitmapData> bar = topLayer(), banner = friends();
  std::vector<Ref<platform::BitmapData>> ads;
  {
    Sheet sheet(out, "main_menu");
    sheet.put("menuDesat", menuDesat());
    sheet.put("menus/main/toplayer", bar);
    sheet.put("menus/main/friends", banner);
    sheet.put("backARROW", backArrow());
    const std::array<std::pair<std::string_view, std::string_view>, 3> adverts{
        {{"cloudline", "above the weather"}, {"static-signal", "stay tuned"}, {"tower-climb", "race to the top"}}};
    for (const auto& [id, tagline] : adverts)
      for (const auto& song : kit::catalogue::kSongs)
        if (song.id == id) {
          ads.push_back(advert(song, tagline));
          sheet.put("menus/main/ads/" + std::string(id), ads.back());
        }
  }
  // The icons are asked for without a library (the menu and the loading
  // card) and with "shared" (the pause menu), which has no fallback.
  std::vector<std::pair<std::string_view, Ref<platform::BitmapData>>> icons;
  {
    Sheet sheet(out, "song_icons");
    for (const auto& song : kit::catalogue::kSongs) {
      const std::string key = "menus/main/icons/" + std::string(song.id);
      Ref<platform::BitmapData> icon = songIcon(song.id);
      sheet.put(key, icon);
      sheet.put(key, icon, kit::Library::Shared);
      icons.emplace_back(song.id, icon);
    }
  }
  // The screen as the menu lays it out (rows from y 340, icons at 8/31 from
  // x 243, 15 apart, lines 180 apart), to judge the pictures together.
  std::vector<Piece> screen{{kit::draw(1280, 720, [](Graphics& g) { box(g, 0, 0, 1280, 720, 0x232527, 0); }, 1),
                             0, 0, 0, 0},
                            {banner, 234, 86, 0, 0},
                            {ads[0], 49, 133, 0, 0},
                            {ads.size() > 1 ? ads[1] : ads[0], 1066, 133, 0, 0}};
  double rowY = 340;
  for (const auto& row : kit::catalogue::kMenuRows) {
    int column = 0;
    for (std::string_view id : row.songs)
      for (const auto& [iconId, icon] : icons)
        if (!id.empty() && iconId == id) {
          const double scale = 8.0 / 31;
          screen.push_back({icon, 243 + (icon->width() * scale + 15) * column++, rowY + 31, 0, 0, 0, scale});
        }
    rowY += 225;
  }
  screen.push_back({bar, (1280 - bar->width()) / 2.0, 0, 0, 0});
  out.writePreview("main_menu_screen", *compose(1280, 720, screen));
}

}  // namespace menus
