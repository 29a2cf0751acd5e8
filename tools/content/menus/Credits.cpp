// The credits screen's pictures. The panel is centred on the 1280 × 720
// screen and frames the two carousel boxes the screen places at (108, 175)
// and (874, 175), each 298 × 501, with the arrows 5 pixels outside them;
// the grid behind it tiles seamlessly as it drifts. Team members and game
// tiles fit their box even at the 110 % hover scale.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "source/data/CreditsRows.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/menus/Art.h"
#include "tools/content/menus/Menus.h"

namespace menus {

namespace {

using platform::Graphics;

constexpr int kScreenW = 1280, kScreenH = 720;
constexpr int kPanelW = 1240, kPanelH = 664;
constexpr double kBoxW = 298, kBoxH = 501, kBoxY = 175;
constexpr std::array<double, 2> kBoxX{108, 874};

// One cell of the backdrop: lines on the cell's edges (half on each side,
// so neighbouring cells join) and a small diamond in its middle.
Ref<platform::BitmapData> creditGrid() {
  constexpr int n = 96;
  return kit::draw(n, n, [](Graphics& g) {
    box(g, 0, 0, n, n, st::kNightLight, 0);
    box(g, 0, 0, n, 2, st::kDusk, 0);
    box(g, 0, n - 2, n, 2, st::kDusk, 0);
    box(g, 0, 0, 2, n, st::kDusk, 0);
    box(g, n - 2, 0, 2, n, st::kDusk, 0);
    const std::array<Vec, 4> diamond{Vec{n / 2.0, n / 2.0 - 7}, Vec{n / 2.0 + 7, n / 2.0}, Vec{n / 2.0, n / 2.0 + 7},
                                     Vec{n / 2.0 - 7, n / 2.0}};
    fill(g, diamond, st::kDusk, 0);
  });
}

Ref<platform::BitmapData> creditBG() {
  const double left = (kScreenW - kPanelW) / 2.0, top = (kScreenH - kPanelH) / 2.0;
  Scene s;
  Graphics& g = s.layer();
  panel(g, 3, 3, kPanelW - 6, kPanelH - 6, st::kPaper, st::kPaperShade, st::kOutlineProp, 24);
  // The two boxes, set into the panel.
  for (double bx : kBoxX) {
    const double x = bx - left, y = kBoxY - top;
    box(g, x - 6, y - 6, kBoxW + 12, kBoxH + 12, st::kPaperShade, st::kOutlineProp, 16);
    box(g, x, y, kBoxW, kBoxH, st::kNight, st::kOutlineSmall, 10);
    box(g, x + 8, y + kBoxH - 60, kBoxW - 16, 52, st::kNightLight, 0, 8);
  }
  // Between the boxes: a stage with a lit lantern and a thank-you sign.
  const double mid = kPanelW / 2.0;
  circle(g, mid, 330, 150, st::kGold, 0, 0.25);
  songEmblem(g, "brass-lantern", mid, 320, 230);
  panel(g, mid - 180, 470, 360, 110, st::kRivalPurple, st::kRivalPurpleShade, st::kOutlineProp, 16);
  s.text("THANKS FOR", mid, 482, 34, st::kGold, 3, Align::Center);
  s.text("PLAYING!", mid, 526, 34, st::kGold, 3, Align::Center);
  return s.render(kPanelW, kPanelH, 2);
}

Ref<platform::BitmapData> creditArrow() {
  return kit::draw(46, 92, [](Graphics& g) {
    const std::array<Vec, 3> body{Vec{4, 46}, Vec{42, 4}, Vec{42, 88}};
    fill(g, body, st::kGoldShade, st::kOutlineProp);
    const std::array<Vec, 3> light{Vec{10, 44}, Vec{38, 12}, Vec{38, 48}};
    fill(g, light, st::kGold, 0);
    Graphics& line = g;
    line.lineStyle(st::kOutlineProp, st::kInk);
    line.moveTo(4, 46);
    line.lineTo(42, 4);
    line.lineTo(42, 88);
    line.lineTo(4, 46);
    line.lineStyle();
  });
}

// Each team member's look: hair and clothes from the palette, one style each.
constexpr std::array<Person, 8> kPeople{{
    {st::kNight, st::kNightLight, st::kTeal, st::kTealShade, st::kSkin, st::kSkinShade, 0, true, false},
    {st::kCompanionRed, st::kCompanionRedShade, st::kGold, st::kGoldShade, st::kSkin, st::kSkinShade, 2, false, false},
    {st::kEmberShade, st::kEmber, st::kNightLight, st::kNight, st::kSkinShade, st::kEmberShade, 0, false, true},
    {st::kGold, st::kGoldShade, st::kUp, st::kUpShade, st::kSkin, st::kSkinShade, 1, false, false},
    {st::kRivalPurple, st::kRivalPurpleShade, st::kStone, st::kStoneShade, st::kSkin, st::kSkinShade, 3, true, false},
    {st::kMoss, st::kMossShade, st::kEmber, st::kEmberShade, st::kSkinShade, st::kEmberShade, 5, false, false},
    {st::kPlayerBlue, st::kPlayerBlueShade, st::kCompanionRed, st::kCompanionRedShade, st::kSkin, st::kSkinShade, 4, false, true},
    {st::kStoneShade, st::kNight, st::kRivalPurple, st::kRivalPurpleShade, st::kSkinShade, st::kEmberShade, 1, true, false},
}};
constexpr std::array<uint32_t, 8> kBacks{st::kDown, st::kLeft, st::kGold, st::kRight,
                                         st::kUp,   st::kTeal, st::kEmber, st::kDusk};

// A member's card: their colour behind them, drawn from the chest up. The
// card's lower corners are square, as the shoulders run to its bottom edge.
// Eight cards: four samples a pixel keep the drawing time down.
Ref<platform::BitmapData> peep(const Person& person, uint32_t back) {
  constexpr int w = 240, h = 300;
  return kit::draw(w, h, [&](Graphics& g) {
    g.beginFill(back);
    g.drawRoundRectComplex(2, 2, w - 4, h - 4, 20, 20, 0, 0);
    g.endFill();
    circle(g, w / 2.0, 130, 92, st::kWhite, 0, 0.2);
    bust(g, person, w / 2.0, 176, 62);
    g.lineStyle(st::kOutlineProp * 1.5, st::kInk);
    g.drawRoundRectComplex(2, 2, w - 4, h - 4, 20, 20, 0, 0);
    g.lineStyle();
  }, 2);
}

// A game's tile: its emblem on its card colours, its title on a band.
Ref<platform::BitmapData> gameTile(std::string_view emblem, std::string_view title) {
  constexpr int n = 256;
  const CardColours card = songCard(emblem);
  Scene s;
  Graphics& g = s.layer();
  box(g, 3, 3, n - 6, n - 6, card.sky, 0, 22);
  circle(g, n / 2.0, 108, 80, st::kWhite, 0, 0.18);
  songEmblem(g, emblem, n / 2.0, 110, 170);
  panel(g, 3, 192, n - 6, 61, card.ground, st::kInk, 0, 0);
  g.lineStyle(st::kOutlineProp * 1.5, st::kInk);
  g.drawRoundRect(3, 3, n - 6, n - 6, 44);
  g.moveTo(4, 192);
  g.lineTo(n - 4, 192);
  g.lineStyle();
  s.text(title, n / 2.0, 204, 28, st::kWhite, 3, Align::Center);
  return s.render(n, n, kArtSupersample);
}

}  // namespace

void makeCredits(kit::Content& out) {
  Sheet sheet(out, "credits");
  sheet.put("menus/credits/creditGrid", creditGrid());
  sheet.put("menus/credits/creditBG", creditBG());
  sheet.put("menus/credits/creditArrow", creditArrow());
  for (size_t i = 0; i < credits::kDevelopers.size(); ++i)
    sheet.put("menus/credits/peeps/" + std::string(credits::kDevelopers[i].icon), peep(kPeople[i], kBacks[i]));
  // Each game shares its emblem with the song of the same spirit.
  constexpr std::array<std::string_view, 5> kEmblems{"brass-lantern", "cloudline", "bitrate", "tower-climb",
                                                     "static-signal"};
  for (size_t i = 0; i < credits::kGames.size(); ++i)
    sheet.put("menus/credits/games/" + std::string(credits::kGames[i].logo),
              gameTile(kEmblems[i], credits::kGames[i].title));
}

}  // namespace menus
