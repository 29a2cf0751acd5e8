#include "tools/content/menus/Art.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"
#include "tools/content/characters/Cast.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Catalogue.h"

namespace menus {

using platform::Graphics;

namespace {

constexpr double kPi = std::numbers::pi;

void noLine(Graphics& g) { g.lineStyle(); }
void inkLine(Graphics& g, double outline) {
  if (outline > 0)
    g.lineStyle(outline, st::kInk, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND,
                platform::JointStyle::ROUND);
  else
    noLine(g);
}

Ref<platform::TextField> textField(std::string_view text, double size, uint32_t rgb, bool bold) {
  auto field = make<platform::TextField>();
  field->setAutoSize(platform::TextFieldAutoSize::LEFT);
  field->setDefaultTextFormat(platform::TextFormat("_sans", size, rgb, bold));
  field->setText(text);
  return field;
}

// Points of a shape given in a unit box around (cx, cy), `s` across.
struct Frame {
  double cx, cy, s;
  Vec at(double x, double y) const { return {cx + x * s, cy + y * s}; }
  double len(double v) const { return v * s; }
};

void poly(Graphics& g, const Frame& f, std::initializer_list<std::array<double, 2>> pts, uint32_t rgb,
          double outline, bool smooth = false) {
  std::vector<Vec> v;
  for (const auto& p : pts) v.push_back(f.at(p[0], p[1]));
  fill(g, v, rgb, outline, smooth);
}

}  // namespace

void fill(Graphics& g, std::span<const Vec> points, uint32_t rgb, double outline, bool smooth, double alpha) {
  std::vector<Vec> turned(points.begin(), points.end());
  if (turned.size() >= 3) {
    size_t top = 0;
    for (size_t k = 1; k < turned.size(); ++k)
      if (turned[k].y < turned[top].y || (turned[k].y == turned[top].y && turned[k].x < turned[top].x)) top = k;
    std::rotate(turned.begin(), turned.begin() + std::ptrdiff_t(top), turned.end());
  }
  kit::shape(g, turned, rgb, outline, smooth, alpha);
}

Scene::Scene() : root_(make<platform::Sprite>()) {}

Graphics& Scene::layer() {
  auto shape = make<platform::Shape>();
  Graphics& g = shape->graphics();
  root_->addChild(shape);
  return g;
}

double Scene::text(std::string_view text, double x, double y, double size, uint32_t fill, double outline,
                   Align align, bool bold) {
  auto face = textField(text, size, fill, bold);
  const double width = face->width();
  const double left = align == Align::Left ? x : align == Align::Center ? x - width / 2 : x - width;
  if (outline > 0) {
    // The ring: the text in ink, shifted round a circle of the outline's
    // radius in sixteen steps, so that it closes at every stroke angle.
    for (int i = 0; i < 16; ++i) {
      const double a = 2 * kPi * i / 16;
      auto ring = textField(text, size, st::kInk, bold);
      ring->setX(left + std::cos(a) * outline);
      ring->setY(y + std::sin(a) * outline);
      root_->addChild(ring);
    }
  }
  face->setX(left);
  face->setY(y);
  root_->addChild(face);
  return width;
}

Ref<platform::BitmapData> Scene::render(int width, int height, int supersample) {
  return kit::draw(width, height, *root_, supersample);
}

double textWidth(std::string_view text, double size, bool bold) {
  return textField(text, size, st::kInk, bold)->width();
}

Ref<platform::BitmapData> compose(int width, int height, const std::vector<Piece>& pieces) {
  auto root = make<platform::Sprite>();
  for (const Piece& piece : pieces) {
    auto bitmap = make<platform::Bitmap>(piece.picture, platform::PixelSnapping::NEVER, true);
    auto holder = make<platform::Sprite>();
    bitmap->setX(-piece.pivotX);
    bitmap->setY(-piece.pivotY);
    holder->addChild(bitmap);
    holder->setX(piece.x);
    holder->setY(piece.y);
    holder->setRotation(piece.degrees);
    holder->setScaleX(piece.scale);
    holder->setScaleY(piece.scale);
    root->addChild(holder);
  }
  return kit::draw(width, height, *root, 1);
}

Sheet::~Sheet() { kit::previewPictures(out_, name_, pictures_); }

void Sheet::put(const std::string& key, const Ref<platform::BitmapData>& picture, kit::Library library) {
  out_.writePng(kit::imagePath(key, library), *picture);
  if (library == kit::Library::Default) show(key, picture);
}

void Sheet::show(const std::string& label, const Ref<platform::BitmapData>& picture) {
  pictures_.emplace_back(label, picture);
}

void circle(Graphics& g, double x, double y, double radius, uint32_t rgb, double outline, double alpha) {
  inkLine(g, outline);
  g.beginFill(rgb, alpha);
  g.drawCircle(x, y, radius);
  g.endFill();
}

void ellipse(Graphics& g, double x, double y, double w, double h, uint32_t rgb, double outline) {
  inkLine(g, outline);
  g.beginFill(rgb);
  g.drawEllipse(x, y, w, h);
  g.endFill();
}

void box(Graphics& g, double x, double y, double w, double h, uint32_t rgb, double outline, double corner,
         double alpha) {
  inkLine(g, outline);
  g.beginFill(rgb, alpha);
  if (corner > 0)
    g.drawRoundRect(x, y, w, h, corner * 2);
  else
    g.drawRect(x, y, w, h);
  g.endFill();
}

void stroke(Graphics& g, Vec a, Vec b, double width, uint32_t rgb) {
  g.lineStyle(width, rgb, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND);
  g.moveTo(a.x, a.y);
  g.lineTo(b.x, b.y);
  noLine(g);
}

void panel(Graphics& g, double x, double y, double w, double h, uint32_t face, uint32_t shade, double outline,
           double corner) {
  box(g, x, y, w, h, shade, 0, corner);
  const double lip = std::max(3.0, std::min(w, h) * 0.06);
  box(g, x, y, w, h - lip, face, 0, corner);
  inkLine(g, outline);
  g.drawRoundRect(x, y, w, h, corner * 2);
  noLine(g);
}

void leftArrow(Graphics& g, double x, double y, double w, double h, uint32_t face, uint32_t shade,
               double outline) {
  auto at = [&](double u, double v) { return Vec{x + u * w, y + v * h}; };
  const std::array<Vec, 7> body{at(0.04, 0.5), at(0.55, 0.04), at(0.55, 0.3),  at(0.96, 0.3),
                                at(0.96, 0.7), at(0.55, 0.7),  at(0.55, 0.96)};
  fill(g, body, shade, outline);
  const std::array<Vec, 6> light{at(0.1, 0.5), at(0.55, 0.1), at(0.55, 0.34), at(0.92, 0.34),
                                 at(0.92, 0.52), at(0.1, 0.52)};
  fill(g, light, face, 0);
  inkLine(g, outline);
  g.moveTo(body[0].x, body[0].y);
  for (size_t i = 1; i <= body.size(); ++i) g.lineTo(body[i % body.size()].x, body[i % body.size()].y);
  noLine(g);
}

namespace {

// A song's card from the catalogue; a plain stone card with a note for an id
// it does not hold.
kit::catalogue::Card cardOf(std::string_view songId) {
  const kit::catalogue::Song* song = kit::catalogue::findSong(songId);
  return song ? song->card : kit::catalogue::Card{st::kStone, st::kStoneShade, kit::catalogue::Emblem::Note};
}

}  // namespace

CardColours songCard(std::string_view songId) {
  const kit::catalogue::Card card = cardOf(songId);
  return {card.sky, card.ground};
}

void songEmblem(Graphics& g, std::string_view songId, double cx, double cy, double size) {
  songEmblem(g, cardOf(songId), cx, cy, size);
}

void songEmblem(Graphics& g, const kit::catalogue::Card& card, double cx, double cy, double size) {
  using kit::catalogue::Emblem;
  const Frame f{cx, cy, size};
  const double o = std::max(2.0, size * 0.025);
  switch (card.emblem) {
    case Emblem::Sunrise: {  // a sun rising over a hill
      for (int i = 0; i < 7; ++i) {
        const double a = kPi + kPi * (i + 0.5) / 7;
        stroke(g, f.at(std::cos(a) * 0.26, 0.12 + std::sin(a) * 0.26),
               f.at(std::cos(a) * 0.42, 0.12 + std::sin(a) * 0.42), o * 2.2, st::kGoldShade);
      }
      circle(g, cx, cy + f.len(0.12), f.len(0.2), st::kGold, o);
      poly(g, f, {{-0.48, 0.42}, {-0.2, 0.12}, {0.1, 0.22}, {0.48, 0.08}, {0.48, 0.42}}, st::kMoss, o, true);
      break;
    }
    case Emblem::Lantern: {  // a lantern with a glowing pane
      circle(g, cx, cy + f.len(0.05), f.len(0.36), st::kGold, 0, 0.25);
      box(g, cx - f.len(0.06), cy - f.len(0.42), f.len(0.12), f.len(0.1), st::kGoldShade, o, f.len(0.04));
      poly(g, f, {{-0.2, -0.3}, {0.2, -0.3}, {0.26, -0.2}, {-0.26, -0.2}}, st::kGold, o);
      box(g, cx - f.len(0.2), cy - f.len(0.2), f.len(0.4), f.len(0.46), st::kEmber, o, f.len(0.04));
      box(g, cx - f.len(0.12), cy - f.len(0.13), f.len(0.24), f.len(0.32), st::kGold, o * 0.7, f.len(0.03));
      poly(g, f, {{0, -0.08}, {0.06, 0.06}, {0, 0.14}, {-0.06, 0.06}}, st::kPaper, 0, true);
      poly(g, f, {{-0.26, 0.26}, {0.26, 0.26}, {0.2, 0.36}, {-0.2, 0.36}}, st::kGoldShade, o);
      break;
    }
    case Emblem::Candle: {  // a candle with a leaning flame
      ellipse(g, cx - f.len(0.3), cy + f.len(0.3), f.len(0.6), f.len(0.14), st::kStone, o);
      box(g, cx - f.len(0.13), cy - f.len(0.12), f.len(0.26), f.len(0.48), st::kPaper, o, f.len(0.03));
      box(g, cx + f.len(0.03), cy - f.len(0.1), f.len(0.08), f.len(0.44), st::kPaperShade, 0);
      stroke(g, f.at(0, -0.12), f.at(0, -0.18), o);
      poly(g, f, {{0, -0.44}, {0.1, -0.28}, {0.04, -0.17}, {-0.06, -0.18}, {-0.08, -0.28}}, st::kEmber, o, true);
      poly(g, f, {{0.01, -0.34}, {0.05, -0.25}, {0.01, -0.2}, {-0.03, -0.24}}, st::kGold, 0, true);
      break;
    }
    case Emblem::CloudArrow: {  // a cloud with an up arrow riding it
      poly(g, f, {{-0.42, 0.2}, {-0.42, 0.02}, {-0.26, -0.06}, {-0.16, -0.24}, {0.08, -0.26}, {0.2, -0.1},
                  {0.4, -0.06}, {0.44, 0.2}},
           st::kWhite, o, true);
      poly(g, f, {{-0.36, 0.14}, {0.38, 0.14}, {0.36, 0.2}, {-0.36, 0.2}}, st::kPaperShade, 0);
      poly(g, f, {{0.12, -0.44}, {0.3, -0.22}, {0.18, -0.22}, {0.18, 0.02}, {0.06, 0.02}, {0.06, -0.22},
                  {-0.06, -0.22}},
           st::kUp, o);
      break;
    }
    case Emblem::Screen: {  // a screen with a sound wave
      box(g, cx - f.len(0.4), cy - f.len(0.32), f.len(0.8), f.len(0.54), st::kStone, o, f.len(0.05));
      box(g, cx - f.len(0.33), cy - f.len(0.25), f.len(0.66), f.len(0.4), st::kNight, o * 0.7, f.len(0.03));
      g.lineStyle(o * 1.6, st::kUp, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND);
      g.moveTo(cx - f.len(0.28), cy - f.len(0.05));
      const std::array<double, 9> wave{-0.05, -0.16, 0.08, -0.2, 0.1, -0.1, 0.04, -0.14, -0.05};
      for (size_t i = 0; i < wave.size(); ++i) g.lineTo(cx + f.len(-0.28 + 0.07 * double(i)), cy + f.len(wave[i]));
      noLine(g);
      box(g, cx - f.len(0.12), cy + f.len(0.22), f.len(0.24), f.len(0.1), st::kStoneShade, o);
      box(g, cx - f.len(0.24), cy + f.len(0.32), f.len(0.48), f.len(0.07), st::kStone, o, f.len(0.03));
      break;
    }
    case Emblem::PartyBlob: {  // a round blob in a party hat
      poly(g, f, {{-0.34, 0.38}, {-0.38, 0.04}, {-0.2, -0.16}, {0.2, -0.16}, {0.38, 0.04}, {0.34, 0.38}},
           st::kDown, o, true);
      circle(g, cx - f.len(0.12), cy + f.len(0.08), f.len(0.06), st::kWhite, o * 0.7);
      circle(g, cx + f.len(0.12), cy + f.len(0.08), f.len(0.06), st::kWhite, o * 0.7);
      circle(g, cx - f.len(0.11), cy + f.len(0.09), f.len(0.025), st::kInk, 0);
      circle(g, cx + f.len(0.13), cy + f.len(0.09), f.len(0.025), st::kInk, 0);
      poly(g, f, {{-0.1, 0.22}, {0.1, 0.22}, {0, 0.28}}, st::kBlush, o * 0.6, true);
      poly(g, f, {{-0.14, -0.14}, {0.14, -0.14}, {0.02, -0.46}}, st::kCompanionRed, o);
      circle(g, cx + f.len(0.02), cy - f.len(0.46), f.len(0.05), st::kGold, o * 0.7);
      break;
    }
    case Emblem::Tower: {  // a tower with a flag on top
      poly(g, f, {{-0.2, 0.44}, {-0.14, -0.2}, {0.14, -0.2}, {0.2, 0.44}}, st::kStone, o);
      poly(g, f, {{0.04, 0.44}, {0.08, -0.2}, {0.14, -0.2}, {0.2, 0.44}}, st::kStoneShade, 0);
      poly(g, f, {{-0.2, -0.2}, {-0.2, -0.3}, {-0.12, -0.3}, {-0.12, -0.25}, {-0.04, -0.25}, {-0.04, -0.3},
                  {0.04, -0.3}, {0.04, -0.25}, {0.12, -0.25}, {0.12, -0.3}, {0.2, -0.3}, {0.2, -0.2}},
           st::kStone, o);
      box(g, cx - f.len(0.05), cy - f.len(0.05), f.len(0.1), f.len(0.14), st::kNight, o * 0.7, f.len(0.05));
      stroke(g, f.at(0, -0.3), f.at(0, -0.48), o * 1.2);
      poly(g, f, {{0, -0.48}, {0.22, -0.42}, {0, -0.36}}, st::kCompanionRed, o);
      break;
    }
    case Emblem::PuppetCross: {  // a puppet cross with its strings
      stroke(g, f.at(-0.3, -0.3), f.at(0.3, -0.3), o * 4);
      stroke(g, f.at(-0.3, -0.3), f.at(0.3, -0.3), o * 2, st::kEmberShade);
      stroke(g, f.at(0, -0.44), f.at(0, -0.16), o * 4);
      stroke(g, f.at(0, -0.44), f.at(0, -0.16), o * 2, st::kEmberShade);
      for (double x : {-0.26, 0.0, 0.26}) stroke(g, f.at(x, -0.28), f.at(x * 0.9, 0.14), o * 0.5, st::kPaper);
      circle(g, cx, cy + f.len(0.22), f.len(0.13), st::kPaperShade, o);
      circle(g, cx - f.len(0.05), cy + f.len(0.2), f.len(0.025), st::kInk, 0);
      circle(g, cx + f.len(0.05), cy + f.len(0.2), f.len(0.025), st::kInk, 0);
      for (double x : {-0.23, 0.23}) circle(g, cx + f.len(x), cy + f.len(0.16), f.len(0.05), st::kPaperShade, o * 0.7);
      break;
    }
    case Emblem::MoonPhone: {  // a crescent moon over a phone handset
      circle(g, cx + f.len(0.16), cy - f.len(0.2), f.len(0.18), st::kGold, o);
      circle(g, cx + f.len(0.24), cy - f.len(0.26), f.len(0.15), card.sky, 0);
      poly(g, f, {{-0.4, 0.12}, {-0.3, 0.0}, {-0.18, 0.06}, {-0.22, 0.18}, {0.22, 0.18}, {0.18, 0.06},
                  {0.3, 0.0}, {0.4, 0.12}, {0.36, 0.34}, {-0.36, 0.34}},
           st::kNightLight, o, true);
      box(g, cx - f.len(0.16), cy + f.len(0.22), f.len(0.32), f.len(0.08), st::kDusk, o * 0.7, f.len(0.03));
      break;
    }
    case Emblem::Blocks: {  // stepping blocks and a dash arrow
      box(g, cx - f.len(0.42), cy + f.len(0.14), f.len(0.26), f.len(0.26), st::kCompanionRed, o, f.len(0.03));
      box(g, cx - f.len(0.12), cy - f.len(0.06), f.len(0.26), f.len(0.46), st::kGold, o, f.len(0.03));
      box(g, cx + f.len(0.18), cy - f.len(0.26), f.len(0.26), f.len(0.66), st::kDown, o, f.len(0.03));
      poly(g, f, {{-0.44, -0.24}, {-0.06, -0.24}, {-0.06, -0.34}, {0.12, -0.18}, {-0.06, -0.02}, {-0.06, -0.12},
                  {-0.44, -0.12}},
           st::kWhite, o);
      break;
    }
    case Emblem::Television: {  // an old television with antennas
      stroke(g, f.at(0, -0.22), f.at(-0.2, -0.46), o * 1.2);
      stroke(g, f.at(0, -0.22), f.at(0.22, -0.44), o * 1.2);
      box(g, cx - f.len(0.4), cy - f.len(0.24), f.len(0.8), f.len(0.56), st::kEmberShade, o, f.len(0.06));
      box(g, cx - f.len(0.33), cy - f.len(0.17), f.len(0.5), f.len(0.42), st::kPaperShade, o * 0.7, f.len(0.06));
      for (int i = 0; i < 4; ++i)
        box(g, cx - f.len(0.3), cy + f.len(-0.12 + 0.09 * i), f.len(0.44), f.len(0.04),
            i % 2 ? st::kStone : st::kWhite, 0);
      circle(g, cx + f.len(0.28), cy - f.len(0.06), f.len(0.04), st::kGold, o * 0.6);
      circle(g, cx + f.len(0.28), cy + f.len(0.1), f.len(0.04), st::kGold, o * 0.6);
      break;
    }
    case Emblem::Note: {  // a note head
      circle(g, cx - f.len(0.1), cy + f.len(0.2), f.len(0.14), st::kPaper, o);
      stroke(g, f.at(0.03, 0.2), f.at(0.03, -0.36), o * 1.5);
      break;
    }
  }
}

void bust(Graphics& g, const Person& p, double x, double chinY, double r) {
  const double o = std::max(2.0, r * 0.05);
  const double headY = chinY - r * 0.95;
  // Shoulders and shirt.
  const std::array<Vec, 6> shirt{Vec{x - r * 1.9, chinY + r * 2.2}, Vec{x - r * 1.7, chinY + r * 0.75},
                                 Vec{x - r * 0.6, chinY + r * 0.3},  Vec{x + r * 0.6, chinY + r * 0.3},
                                 Vec{x + r * 1.7, chinY + r * 0.75}, Vec{x + r * 1.9, chinY + r * 2.2}};
  fill(g, shirt, p.shirt, o, true);
  const std::array<Vec, 4> fold{Vec{x + r * 0.9, chinY + r * 0.6}, Vec{x + r * 1.7, chinY + r * 0.9},
                                Vec{x + r * 1.85, chinY + r * 2.15}, Vec{x + r * 1.1, chinY + r * 2.15}};
  fill(g, fold, p.shirtShade, 0, true);
  box(g, x - r * 0.28, chinY - r * 0.1, r * 0.56, r * 0.55, p.skinShade, o * 0.8, r * 0.1);
  // Long hair falls behind the head to the shoulders, one lock each side.
  if (p.hairStyle == 1)
    for (double side : {-1.0, 1.0}) {
      const std::array<Vec, 5> lock{Vec{x + side * r * 0.2, headY - r * 0.9}, Vec{x + side * r * 1.15, headY - r * 0.4},
                                    Vec{x + side * r * 1.3, chinY + r * 0.75}, Vec{x + side * r * 0.75, chinY + r * 0.8},
                                    Vec{x + side * r * 0.55, headY}};
      fill(g, lock, p.hairShade, o, true);
    }
  if (p.hairStyle == 2) circle(g, x, headY - r * 1.05, r * 0.42, p.hair, o);
  if (p.headphones) box(g, x - r * 1.18, headY - r * 0.1, r * 2.36, r * 0.5, st::kNightLight, o, r * 0.2);
  // Head and ears.
  circle(g, x - r * 0.98, headY + r * 0.1, r * 0.2, p.skin, o);
  circle(g, x + r * 0.98, headY + r * 0.1, r * 0.2, p.skin, o);
  ellipse(g, x - r, headY - r * 1.0, r * 2, r * 1.95, p.skin, o);
  // Face.
  for (double side : {-1.0, 1.0}) {
    ellipse(g, x + side * r * 0.36 - r * 0.1, headY - r * 0.05, r * 0.2, r * 0.28, st::kInk, 0);
    circle(g, x + side * r * 0.36 + r * 0.03, headY + r * 0.0, r * 0.045, st::kWhite, 0);
    circle(g, x + side * r * 0.55, headY + r * 0.35, r * 0.12, st::kBlush, 0, 0.7);
  }
  g.lineStyle(o, st::kInk, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND);
  g.moveTo(x - r * 0.22, headY + r * 0.45);
  g.curveTo(x, headY + r * 0.68, x + r * 0.22, headY + r * 0.45);
  g.lineStyle();
  if (p.glasses) {
    g.lineStyle(o * 0.9, st::kInk);
    g.drawCircle(x - r * 0.36, headY + r * 0.02, r * 0.25);
    g.drawCircle(x + r * 0.36, headY + r * 0.02, r * 0.25);
    g.moveTo(x - r * 0.11, headY);
    g.lineTo(x + r * 0.11, headY);
    g.lineStyle();
  }
  // Hair on top.
  const double top = headY - r * 1.0;
  switch (p.hairStyle) {
    case 3: {  // spiky
      const std::array<Vec, 9> spikes{Vec{x - r * 1.05, headY - r * 0.05}, Vec{x - r * 1.1, top - r * 0.2},
                                      Vec{x - r * 0.55, top + r * 0.05},  Vec{x - r * 0.35, top - r * 0.45},
                                      Vec{x + r * 0.05, top},             Vec{x + r * 0.4, top - r * 0.45},
                                      Vec{x + r * 0.6, top + r * 0.05},   Vec{x + r * 1.15, top - r * 0.15},
                                      Vec{x + r * 1.05, headY - r * 0.05}};
      fill(g, spikes, p.hair, o);
      break;
    }
    case 4: {  // a cap with its peak to the right
      const std::array<Vec, 5> cap{Vec{x - r * 1.05, headY - r * 0.25}, Vec{x - r * 0.9, top - r * 0.1},
                                   Vec{x, top - r * 0.3}, Vec{x + r * 0.9, top - r * 0.1},
                                   Vec{x + r * 1.05, headY - r * 0.25}};
      fill(g, cap, p.hair, o, true);
      const std::array<Vec, 4> peak{Vec{x + r * 0.2, headY - r * 0.35}, Vec{x + r * 1.6, headY - r * 0.3},
                                    Vec{x + r * 1.5, headY - r * 0.12}, Vec{x + r * 0.2, headY - r * 0.15}};
      fill(g, peak, p.hairShade, o, true);
      break;
    }
    case 5: {  // a beanie with a bobble
      circle(g, x, top - r * 0.35, r * 0.22, st::kPaper, o);
      const std::array<Vec, 4> hat{Vec{x - r * 1.05, headY - r * 0.3}, Vec{x - r * 0.8, top - r * 0.25},
                                   Vec{x + r * 0.8, top - r * 0.25}, Vec{x + r * 1.05, headY - r * 0.3}};
      fill(g, hat, p.hair, o, true);
      box(g, x - r * 1.1, headY - r * 0.45, r * 2.2, r * 0.32, p.hairShade, o, r * 0.12);
      break;
    }
    default: {  // short, long and bun share the fringe
      const std::array<Vec, 7> fringe{Vec{x - r * 1.08, headY + r * 0.1}, Vec{x - r * 1.05, top + r * 0.1},
                                      Vec{x - r * 0.3, top - r * 0.2},   Vec{x + r * 0.6, top - r * 0.12},
                                      Vec{x + r * 1.1, headY - r * 0.2}, Vec{x + r * 0.5, headY - r * 0.55},
                                      Vec{x - r * 0.6, headY - r * 0.4}};
      fill(g, fringe, p.hair, o, true);
      break;
    }
  }
  if (p.headphones) {
    box(g, x - r * 1.3, headY - r * 0.2, r * 0.36, r * 0.6, st::kCompanionRed, o, r * 0.15);
    box(g, x + r * 0.94, headY - r * 0.2, r * 0.36, r * 0.6, st::kCompanionRed, o, r * 0.15);
    g.lineStyle(o * 1.8, st::kNightLight);
    g.moveTo(x - r * 1.12, headY - r * 0.2);
    g.curveTo(x, top - r * 0.75, x + r * 1.12, headY - r * 0.2);
    g.lineStyle();
  }
}

void castBust(Graphics& g, std::string_view id, double x, double chinY, double r, double room) {
  static const std::vector<characters::Character> cast = characters::cast();
  const characters::Character* who = nullptr;
  for (const characters::Character& c : cast)
    if (c.id == id) who = &c;
  if (!who) return;
  // A tall hat or hair would reach past the room above the chin: the head
  // is drawn once on its own to measure how far it reaches, and made
  // smaller to fit.
  {
    const characters::Look trial = characters::scaled(who->look, r / who->look.headRx);
    const int side = int(std::ceil(r * 10));
    const double trialChin = side * 0.7;
    const Ref<platform::BitmapData> head = kit::draw(side, side, [&](Graphics& tg) {
      characters::Pen pen(tg, 2);
      characters::paintHeadAt(pen, {side / 2.0, trialChin - trial.headRy}, 0, trial, who->iconPose);
    }, 1);
    int top = side;
    for (int y = 0; y < side && top == side; ++y)
      for (int px = 0; px < side; ++px)
        if (head->getPixel32(px, y) >> 24) {
          top = y;
          break;
        }
    const double reach = trialChin - top;
    if (room > 0 && reach > room) r *= room / reach;
  }
  const characters::Look look = characters::scaled(who->look, r / who->look.headRx);
  const double o = std::max(2.0, r * 0.06);
  characters::Pen pen(g, o);
  const Vec head{x, chinY - look.headRy};
  // Shoulders in the sleeves' colours, the chest of the top between them.
  const double wide = std::max(look.chest * 1.5, r * 1.7);
  pen.part({{x - wide * 1.1, chinY + r * 2.4}, {x - wide, chinY + r * 0.8}, {x - wide * 0.45, chinY + r * 0.35},
            {x + wide * 0.45, chinY + r * 0.35}, {x + wide, chinY + r * 0.8}, {x + wide * 1.1, chinY + r * 2.4}},
           look.arms, 0.1, true);
  pen.part({{x - wide * 0.55, chinY + r * 2.4}, {x - wide * 0.5, chinY + r * 0.55}, {x + wide * 0.5, chinY + r * 0.55},
            {x + wide * 0.55, chinY + r * 2.4}},
           look.top, 0.1, true);
  pen.part(characters::capsule({x, chinY + r * 0.5}, head, r * 0.28, r * 0.28), look.skin, 0.1);
  characters::paintHeadAt(pen, head, 0, look, who->iconPose);
}

}  // namespace menus
