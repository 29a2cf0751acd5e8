// Makes the cast: every character's atlas and character file, the health
// icons, the story-menu characters and the dialogue portraits.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/geom/Point.h"
#include "tools/content/characters/Cast.h"
#include "tools/content/kit/Atlas.h"
#include "tools/content/kit/Content.h"
#include "tools/content/kit/Style.h"

using namespace characters;
using kit::style::kDown;

namespace {

std::string number(double v) {
  if (v == std::floor(v) && std::abs(v) < 1e9) return std::to_string(static_cast<long long>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

std::string rgbArray(uint32_t rgb) {
  return "[" + std::to_string((rgb >> 16) & 255) + ", " + std::to_string((rgb >> 8) & 255) + ", " +
         std::to_string(rgb & 255) + "]";
}

std::string characterFile(const Character& c) {
  std::string s = "{\n\t\"animations\": [\n";
  for (size_t i = 0; i < c.animations.size(); ++i) {
    const Animation& a = c.animations[i];
    std::string indices;
    for (size_t k = 0; k < a.indices.size(); ++k) indices += (k ? ", " : "") + std::to_string(a.indices[k]);
    s += "\t\t{\n\t\t\t\"anim\": " + quoted(a.anim) + ",\n\t\t\t\"name\": " + quoted(a.prefix) +
         ",\n\t\t\t\"fps\": 24,\n\t\t\t\"loop\": " + (a.loop ? "true" : "false") + ",\n\t\t\t\"indices\": [" + indices +
         "],\n\t\t\t\"offsets\": [0, 0]\n\t\t}" + (i + 1 < c.animations.size() ? "," : "") + "\n";
  }
  s += "\t],\n";
  s += "\t\"image\": " + quoted(c.image) + ",\n";
  s += "\t\"scale\": " + number(c.scale) + ",\n";
  s += "\t\"position\": [" + number(c.position[0]) + ", " + number(c.position[1]) + "],\n";
  s += "\t\"camera_position\": [" + number(c.cameraPosition[0]) + ", " + number(c.cameraPosition[1]) + "],\n";
  s += "\t\"healthicon\": " + quoted(c.id) + ",\n";
  s += "\t\"sing_duration\": " + number(c.singDuration) + ",\n";
  s += "\t\"flip_x\": " + std::string(c.flipX ? "true" : "false") + ",\n";
  s += "\t\"no_antialiasing\": false,\n";
  s += "\t\"healthbar_colors\": " + rgbArray(c.healthColour) + "\n}\n";
  return s;
}

// The atlas of a character: its animations' frames under their prefixes.
bool writeCharacter(kit::Content& out, const Character& c, PoseCache& cache) {
  kit::SparrowAtlas atlas;
  for (const Animation& a : c.animations) {
    if (a.shared) continue;
    std::vector<Ref<platform::BitmapData>> frames;
    for (const Pose& p : a.frames) frames.push_back(cache.get(p, a.tint));
    atlas.add(a.prefix, frames);
    atlas.expect(a.prefix, int(a.frames.size()));
  }
  if (!atlas.write(out, c.image)) return false;
  out.writeText("assets/characters/" + c.id + ".json", characterFile(c));
  return true;
}

// A sheet of a character's key poses at full size on a light ground, so
// the drawing can be judged as it will be seen.
void writePoseSheet(kit::Content& out, const Character& c, PoseCache& cache) {
  std::vector<Ref<platform::BitmapData>> shown;
  for (const Animation& a : c.animations) {
    if (a.shared || a.frames.empty()) continue;
    if (a.anim.find("miss") != std::string::npos && a.anim != "singLEFTmiss") continue;
    if (a.anim.find("-alt") != std::string::npos && a.anim != "singUP-alt") continue;
    shown.push_back(cache.get(a.frames.front(), a.tint));
  }
  const int columns = 6, w = c.canvas.width, h = c.canvas.height;
  const int rows = int(shown.size() + columns - 1) / columns;
  auto sheet = make<platform::BitmapData>(w * columns, h * rows, true, 0xFFF6F1E7);
  for (size_t i = 0; i < shown.size(); ++i) {
    platform::Point at(double(int(i) % columns * w), double(int(i) / columns * h));
    sheet->copyPixels(*shown[i], shown[i]->rect(), at, nullptr, nullptr, true);
  }
  out.writePreview(c.id + "-poses", *sheet);
}

const Animation* find(const Character& c, const std::string& anim) {
  for (const Animation& a : c.animations)
    if (a.anim == anim) return &a;
  return nullptr;
}

// The opaque bounds of a picture: [x0, x1) × [y0, y1); empty when it has none.
struct Bounds {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};
Bounds opaqueBounds(const platform::BitmapData& b) {
  Bounds r{b.width(), b.height(), 0, 0};
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.getPixel32(x, y) >> 24) {
        r.x0 = std::min(r.x0, x), r.y0 = std::min(r.y0, y);
        r.x1 = std::max(r.x1, x + 1), r.y1 = std::max(r.y1, y + 1);
      }
  return r;
}

// A health icon: the head facing right, normal and losing, 150 × 150 each.
// The head (with its hair, hat and sweat drop) is drawn once on a large
// trial canvas to find its extent, then made to fit its square with a
// margin, so that no part of it is cut at the square's edge.
Ref<platform::BitmapData> iconFace(const Character& c, bool losing, bool pixel) {
  const int side = pixel ? 30 : 150;
  const double margin = pixel ? 1 : 4;
  Pose pose = c.iconPose;
  if (losing) pose.face = {Mouth::Frown, Eyes::Sad, Brows::Worried, 0};
  const double turn = losing ? 8 : -4;
  auto paint = [&](const Look& look, Vec centre) {
    return [&, look, centre](platform::Graphics& g) {
      Pen pen(g, pixel ? 1.2 : kit::style::kOutlineSmall * 1.5);
      paintHeadAt(pen, centre, turn, look, pose);
      if (losing) {
        // A drop of sweat beside the brow.
        Vec d = centre + Vec{-look.headRx * 0.95, -look.headRy * 0.5};
        double r = look.headRx * 0.13;
        pen.flat({d + Vec{0, -r * 2.2}, d + Vec{r, -r * 0.2}, d + Vec{r * 0.6, r * 0.8}, d + Vec{-r * 0.6, r * 0.8},
                  d + Vec{-r, -r * 0.2}},
                 kDown, true, pen.outline() * 0.7);
      }
    };
  };
  // The head at its icon size (a head 100 px across in a 150 px square),
  // centred on a canvas three squares wide.
  const double zoom = side / 150.0;
  const Look trialLook = scaled(c.look, zoom * 50 / c.look.headRx);
  const int trialSide = side * 3;
  const Vec trialCentre{trialSide / 2.0, trialSide / 2.0};
  const Bounds b = opaqueBounds(*kit::draw(trialSide, trialSide, paint(trialLook, trialCentre), 1));
  if (b.empty()) return kit::draw(side, side, paint(trialLook, {side / 2.0, side / 2.0}), pixel ? 1 : 4);
  const double room = side - 2 * margin;
  const double fit = std::min({1.0, room / (b.x1 - b.x0), room / (b.y1 - b.y0)});
  // Centred across; down the square, the head sits low when it has room to
  // spare, as a face looks out over the bar.
  const double boxCentreX = (b.x0 + b.x1) / 2.0, boxCentreY = (b.y0 + b.y1) / 2.0;
  const double spareY = std::max(0.0, room - (b.y1 - b.y0) * fit);
  const Vec centre{side / 2.0 + (trialCentre.x - boxCentreX) * fit,
                   side / 2.0 + spareY * 0.3 + (trialCentre.y - boxCentreY) * fit};
  return kit::draw(side, side, paint(scaled(c.look, zoom * 50 / c.look.headRx * fit), centre), pixel ? 1 : 4);
}

void writeIcon(kit::Content& out, const std::string& id, Ref<platform::BitmapData> normal,
               Ref<platform::BitmapData> losing, std::vector<std::pair<std::string, Ref<platform::BitmapData>>>& shown) {
  auto sheet = kit::grid({normal, losing}, 2);
  out.writePng(kit::imagePath("icons/" + id), *sheet);
  shown.emplace_back("icons/" + id, sheet);
}

// The fallback icon: a plain face with no character's features.
Character plainFace() {
  Character c;
  c.id = "face";
  c.look.headRx = 50, c.look.headRy = 50;
  c.look.skin = {kit::style::kPaper, kit::style::kPaperShade};
  c.iconPose.face = {Mouth::Closed, Eyes::Open, Brows::Calm, 0};
  return c;
}

// Story-menu characters: the character's own frames, placed in the menu's
// slot (x = slot + 150 at the centre, the feet on the band's lower part).
struct MenuCharacter {
  std::string name, image, idle, idleAnim, confirm, confirmAnim;
  double scale;
};

void writeMenuCharacter(kit::Content& out, const Character& c, PoseCache& cache, const MenuCharacter& m) {
  kit::SparrowAtlas atlas;
  auto add = [&](const std::string& prefix, const std::string& anim) {
    const Animation* a = find(c, anim);
    if (!a) {
      out.fail("menu character " + m.name + ": no animation " + anim);
      return;
    }
    std::vector<Ref<platform::BitmapData>> frames;
    for (const Pose& p : a->frames) frames.push_back(cache.get(p, a->tint));
    atlas.add(prefix, frames);
    atlas.expect(prefix, int(frames.size()));
  };
  add(m.idle, m.idleAnim);
  if (!m.confirm.empty()) add(m.confirm, m.confirmAnim);
  if (!atlas.write(out, "menucharacters/" + m.image)) return;
  // Drawn at (x - position) shifted by the scaling about the frame centre:
  // left = x - px + W (1 - s) / 2, top = y - py + H (1 - s) / 2, with the
  // slot's x, y = 0 (the menu adds the slot).
  const double s = m.scale, w = c.canvas.width, h = c.canvas.height;
  const double wantCentre = 150, wantGround = 370;  // below the slot's top (y 70 on screen)
  const double px = w * (1 - s) / 2 + w * s / 2 - wantCentre;
  const double py = h * (1 - s) / 2 + c.canvas.ground * s - wantGround;
  std::string json = "{\n\t\"image\": " + quoted(m.image) + ",\n\t\"scale\": " + number(s) + ",\n\t\"position\": [" +
                     number(std::round(px)) + ", " + number(std::round(py)) + "],\n\t\"idle_anim\": " + quoted(m.idle) +
                     ",\n\t\"confirm_anim\": " + quoted(m.confirm.empty() ? m.idle : m.confirm) +
                     ",\n\t\"flipX\": false\n}\n";
  out.writeText("assets/images/menucharacters/" + m.name + ".json", json);
}

// A dialogue portrait: a bust of a cast member, larger than on stage, facing
// the middle of the box from its side, with a talking and an idle animation
// per expression (images/dialogue/<id>.json with its atlas).
struct PortraitExpression {
  std::string anim, talk, idle;
  Face face;
  double arm;
};
struct PortraitSpec {
  std::string id;
  std::string side;  // "left" faces right, "right" faces left
  Canvas canvas;
  double scale;
  std::vector<PortraitExpression> expressions;
};

// The bust ends in a fade over its lowest rows instead of a cut across the
// body, since the bubble covers only part of the width below it.
Ref<platform::BitmapData> fadedBust(Ref<platform::BitmapData> frame, int rows) {
  const int h = frame->height();
  for (int y = std::max(0, h - rows); y < h; ++y) {
    const double keep = double(h - 1 - y) / rows;
    for (int x = 0; x < frame->width(); ++x) {
      const uint32_t c = frame->getPixel32(x, y);
      const uint32_t a = static_cast<uint32_t>(std::lround(((c >> 24) & 0xFF) * keep));
      frame->setPixel32(x, y, (a << 24) | (c & 0xFFFFFF));
    }
  }
  return frame;
}

void writePortrait(kit::Content& out, const Character& c, const PortraitSpec& spec) {
  constexpr int kFadeRows = 90;
  Look look = scaled(c.look, spec.scale);
  look.prop = nullptr;  // both hands free for gestures
  const bool facingLeft = spec.side == "right";
  kit::SparrowAtlas atlas;
  std::string animations;
  for (size_t i = 0; i < spec.expressions.size(); ++i) {
    const PortraitExpression& e = spec.expressions[i];
    Pose rest;
    rest.armFront[0] = e.arm * 0.6, rest.armFront[1] = e.arm + 20;
    rest.armBack[0] = -10, rest.armBack[1] = 0;
    rest.face = e.face;
    std::vector<Ref<platform::BitmapData>> talk;
    for (Mouth mouth : {Mouth::Open, Mouth::Wide, Mouth::Open, e.face.mouth}) {
      Pose p = rest;
      p.face.mouth = mouth;
      p.head = mouth == Mouth::Wide ? -3 : 0;
      talk.push_back(fadedBust(drawFigure(spec.canvas, look, p, facingLeft), kFadeRows));
    }
    atlas.add(e.talk, talk);
    atlas.expect(e.talk, 4);
    atlas.add(e.idle, {fadedBust(drawFigure(spec.canvas, look, rest, facingLeft), kFadeRows)});
    atlas.expect(e.idle, 1);
    animations += "\t\t{\n\t\t\t\"anim\": " + quoted(e.anim) + ",\n\t\t\t\"loop_name\": " + quoted(e.talk) +
                  ",\n\t\t\t\"loop_offsets\": [0, 0],\n\t\t\t\"idle_name\": " + quoted(e.idle) +
                  ",\n\t\t\t\"idle_offsets\": [0, 0]\n\t\t}" + (i + 1 < spec.expressions.size() ? "," : "") + "\n";
  }
  if (!atlas.write(out, "dialogue/" + spec.id)) return;
  out.writeText("assets/images/dialogue/" + spec.id + ".json",
                "{\n\t\"animations\": [\n" + animations + "\t],\n\t\"no_antialiasing\": false,\n\t\"image\": " +
                    quoted(spec.id) + ",\n\t\"position\": [0, 0],\n\t\"dialogue_pos\": " + quoted(spec.side) +
                    ",\n\t\"scale\": 1\n}\n");
}

// The portraits the built-in dialogues use: the player on the right, the
// first week's opponent on the left.
std::vector<PortraitSpec> portraits() {
  return {
      {"bf", "right", {520, 360, 733, 295}, 2.0,
       {{"talk", "BF Portrait Talk", "BF Portrait Idle", {Mouth::Smile, Eyes::Open, Brows::Calm, 0.6}, 40},
        {"happy", "BF Portrait Happy talk", "BF Portrait Happy wait", {Mouth::Grin, Eyes::Closed, Brows::Up, 0}, 150},
        {"worried", "BF Portrait Worried talk", "BF Portrait Worried wait",
         {Mouth::Frown, Eyes::Sad, Brows::Worried, -0.4}, 100}}},
      {"dad", "left", {520, 360, 729, 225}, 1.6,
       {{"talk", "Dad Portrait Talk", "Dad Portrait Idle", {Mouth::Smile, Eyes::Open, Brows::Calm, 0.2}, 40},
        {"angry", "Dad Portrait Angry talk", "Dad Portrait Angry wait", {Mouth::Grit, Eyes::Squint, Brows::Angry, 0},
         120}}},
  };
}

}  // namespace

int main(int argc, char** argv) {
  kit::Content out = kit::Content::fromArgs("bt_content_characters", argc, argv);
  std::vector<Character> all = cast();
  std::vector<std::pair<std::string, Ref<platform::BitmapData>>> icons;
  for (const Character& c : all) {
    PoseCache cache(c);
    if (!writeCharacter(out, c, cache)) continue;
    writePoseSheet(out, c, cache);
    writeIcon(out, c.id, iconFace(c, false, false), iconFace(c, true, false), icons);
    const std::vector<MenuCharacter> menus{
        {"bf", "Menu_BF", "M BF Stand", "idle", "M BF Cheer", "hey", 0.72},
        {"gf", "Menu_GF", "M GF Sway", "danceLeft", "", "", 0.68},
        {"dad", "Menu_Dad", "M Dad Idle", "idle", "", "", 0.6},
        {"mono", "Menu_Mono", "M Mono Stand", "idle", "", "", 0.66},
    };
    for (const MenuCharacter& m : menus)
      if (m.name == c.id) writeMenuCharacter(out, c, cache, m);
    if (c.id == "bf")
      writeIcon(out, "bf-old", kit::enlarged(*iconFace(c, false, true), 5), kit::enlarged(*iconFace(c, true, true), 5),
                icons);
    for (const PortraitSpec& p : portraits())
      if (p.id == c.id) writePortrait(out, c, p);
  }
  Character face = plainFace();
  writeIcon(out, "icon-face", iconFace(face, false, false), iconFace(face, true, false), icons);
  kit::previewPictures(out, "icons", icons);
  return out.finish();
}
