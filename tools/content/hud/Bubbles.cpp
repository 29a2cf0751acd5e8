// Bubbles and cards: the dialogue speech bubble (plain and loud, with the
// tail at the side or in the middle, each opening and idling), the chat
// bubble stretched around a chat message, and the loading card's box.

#include <cmath>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/geom/Matrix.h"
#include "tools/content/hud/Hud.h"
#include "tools/content/hud/Paint.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Style.h"

namespace hud {
namespace {

namespace st = kit::style;
constexpr double kPi = 3.14159265358979323846;

// The bubble's body in a plain frame; the loud frames are larger by the
// game's extra draw offset (50, 65 at the side; 50, 30 in the middle, after
// the plain 10, 0), so the body stays in place when the bubble shouts.
constexpr double kBodyX = 20, kBodyY = 80, kBodyW = 1160, kBodyH = 250;
constexpr int kPlainW = 1200, kPlainH = 345;

struct Look {
  bool loud;
  bool middle;
};

kit::Vec shiftOf(const Look& l) {
  if (!l.loud) return {0, 0};
  return l.middle ? kit::Vec{40, 30} : kit::Vec{40, 65};
}

void bubble(platform::Graphics& g, const Look& look) {
  const kit::Vec s = shiftOf(look);
  const double cx = s.x + kBodyX + kBodyW / 2, cy = s.y + kBodyY + kBodyH / 2;
  // The tail points up at the speaker: to the right-hand portrait (the game
  // mirrors the bubble for a left-hand one) or straight up from the middle.
  const double tailX = s.x + (look.middle ? kBodyX + kBodyW / 2 : kBodyX + kBodyW * 0.78);
  const double top = s.y + kBodyY;
  std::vector<kit::Vec> tail = {{tailX - 80, top + 30}, {tailX + 60, top - 74},
                                {tailX + 60, top + 30}};
  if (look.loud) tail = {{tailX - 80, top + 30}, {tailX - 20, top - 40}, {tailX + 40, top - 76},
                         {tailX + 25, top - 30}, {tailX + 70, top + 30}};
  const double outline = look.loud ? 7 : 6;
  kit::shape(g, tail, st::kPaper, outline);
  if (!look.loud) {
    panel(g, s.x + kBodyX, s.y + kBodyY, kBodyW, kBodyH, 60, st::kPaper, st::kPaperShade, outline, 16);
  } else {
    // A burst: points around the body's rounded outline, every other one
    // pushed out.
    std::vector<kit::Vec> burst;
    constexpr int kPoints = 44;
    for (int i = 0; i < kPoints; ++i) {
      const double a = 2 * kPi * i / kPoints;
      const double ca = std::cos(a), sa = std::sin(a);
      // A superellipse keeps the burst boxy like the plain bubble.
      const double px = std::copysign(std::pow(std::abs(ca), 0.45), ca);
      const double py = std::copysign(std::pow(std::abs(sa), 0.45), sa);
      const double out = (i % 2 == 0 ? 1.0 : 0.86) + 0.015 * std::sin(i * 2.3);
      burst.push_back({cx + px * (kBodyW / 2 + 28) * out, cy + py * (kBodyH / 2 + 40) * out});
    }
    kit::shape(g, burst, st::kPaperShade, outline);
    std::vector<kit::Vec> inner;
    for (const kit::Vec& p : burst) inner.push_back({cx + (p.x - cx) * 0.97, cy - 6 + (p.y - cy) * 0.95});
    kit::shape(g, inner, st::kPaper, 0);
  }
  // The tail's fill over the body's rim, so the two read as one outline.
  std::vector<kit::Vec> joint = {{tailX - 70, top + 36}, {tailX + 56, top - 62}, {tailX + 53, top + 36}};
  if (look.loud) joint = {{tailX - 66, top + 44}, {tailX + 30, top - 58}, {tailX + 60, top + 44}};
  kit::shape(g, joint, st::kPaper, 0);
}

Ref<platform::BitmapData> bubbleFrame(const Look& look) {
  const kit::Vec s = shiftOf(look);
  const int w = kPlainW + static_cast<int>(2 * s.x), h = kPlainH + static_cast<int>(s.y + 40);
  return kit::draw(w, h, [&](platform::Graphics& g) { bubble(g, look); }, 2);
}

// The opening frames: the whole bubble scaled about its body's centre.
Ref<platform::BitmapData> grown(platform::BitmapData& whole, const Look& look, double grow) {
  const kit::Vec s = shiftOf(look);
  const double cx = s.x + kBodyX + kBodyW / 2, cy = s.y + kBodyY + kBodyH / 2;
  auto frame = platform::BitmapData::create(whole.width(), whole.height(), true, 0);
  const platform::Matrix m(grow, 0, 0, grow, cx * (1 - grow), cy * (1 - grow));
  frame->draw(whole, &m, nullptr, platform::BlendMode::NORMAL, nullptr, true);
  return frame;
}

void makeSpeechBubble(kit::Content& out) {
  kit::SparrowAtlas atlas;
  struct Anim {
    const char* idle;
    const char* open;
    Look look;
  };
  const Anim anims[] = {
      {"speech bubble normal", "Speech Bubble Normal Open", {false, false}},
      {"AHH speech bubble", "speech bubble loud open", {true, false}},
      {"speech bubble middle", "Speech Bubble Middle Open", {false, true}},
      {"AHH Speech Bubble middle", "speech bubble Middle loud open", {true, true}},
  };
  const double opening[] = {0.4, 0.75, 0.97, 1};
  for (const Anim& a : anims) {
    std::vector<Ref<platform::BitmapData>> idle, open;
    idle.push_back(bubbleFrame(a.look));
    for (double g : opening) open.push_back(g == 1 ? idle.front() : grown(*idle.front(), a.look, g));
    atlas.add(a.idle, idle);
    atlas.add(a.open, open);
    atlas.expect(a.idle, 1);
    atlas.expect(a.open, 4);
  }
  atlas.write(out, "speech_bubble");
}

}  // namespace

void makeBubbles(kit::Content& out) {
  makeSpeechBubble(out);

  // The chat bubble is stretched to the message, so it is plain: a white
  // rounded box with a thin rim and a small tail.
  auto chat = kit::draw(120, 56, [](platform::Graphics& g) {
    const std::vector<kit::Vec> tail = {{50, 40}, {60, 54}, {70, 40}};
    kit::shape(g, tail, st::kWhite, 2);
    panel(g, 1, 1, 118, 44, 14, st::kWhite, st::kPaperShade, 2, 5);
    const std::vector<kit::Vec> joint = {{52, 38}, {60, 50}, {68, 38}};
    kit::shape(g, joint, st::kWhite, 0);
  });
  out.writePng(kit::imagePath("chatBox", kit::Library::Shared), *chat);

  // The loading card's box: shown half transparent in the middle of the
  // screen, the song's name on it and the composer below its middle.
  auto box = kit::draw(640, 170, [](platform::Graphics& g) {
    panel(g, 0, 0, 640, 170, 26, st::kNightLight, st::kNight, 5, 14);
    g.beginFill(st::kDusk);
    g.drawRoundRect(18, 14, 604, 6, 6);
    g.endFill();
  });
  out.writePng(kit::imagePath("gameLoading/box", kit::Library::Shared), *box);
  kit::previewPictures(out, "bubbles", {{"chatBox", chat}, {"gameLoading/box", box}});
}

}  // namespace hud
