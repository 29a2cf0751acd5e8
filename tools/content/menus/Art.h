#pragma once
// The menus' drawing vocabulary, in the house style (kit/Style.h): a scene
// of vector layers and outlined texts rendered headless, and the shapes the
// menu pictures share: rounded panels, arrows, the emblem that stands for
// each built-in song (its icon, its advert, the credits' game tiles), a
// person's bust (the credits' team members) and a cast member's bust drawn
// with the cast's own look (the friends list, the pixel week's portrait).

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Graphics.h"
#include "platform/Sprite.h"
#include "runtime/Object.h"
#include "tools/content/kit/Catalogue.h"
#include "tools/content/kit/Content.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Style.h"

namespace menus {

namespace st = kit::style;
using kit::Vec;

// The supersampling of the menus' many mid-sized pictures (icons, cards,
// tiles, animation pieces): nine samples a pixel keep every edge smooth at
// a little over half the drawing time of sixteen.
constexpr int kArtSupersample = 3;

enum class Align { Left, Center, Right };

// Layers drawn in the order they are asked for: vector layers and texts
// may interleave, so a text can sit on a panel and under a sticker.
class Scene {
 public:
  Scene();
  // A new vector layer on top of everything so far.
  platform::Graphics& layer();
  // A text in a bold face whose top edge is at `y` and whose left edge,
  // centre or right edge is at `x`, filled with `fill` and ringed by the
  // ink colour `outline` pixels wide (0: no ring). Returns the text's width.
  double text(std::string_view text, double x, double y, double size, uint32_t fill, double outline,
              Align align = Align::Left, bool bold = true);
  Ref<platform::BitmapData> render(int width, int height, int supersample = 4);

 private:
  Ref<platform::Sprite> root_;
};

// A closed outline through `points` (kit::shape), begun at its top-most
// point: the renderer leaves some outlines unfilled when they begin at
// their lowest point, and starting at the top avoids that without changing
// the shape.
void fill(platform::Graphics& g, std::span<const Vec> points, uint32_t rgb, double outline, bool smooth = false,
          double alpha = 1);

// The width of `text` as Scene::text lays it out (before its outline).
double textWidth(std::string_view text, double size, bool bold = true);

// Pictures drawn once and placed again, for the frames of an animation:
// each piece is turned by `degrees` and scaled by `scale` about its own
// point (pivotX, pivotY), which lands on (x, y) of the frame. Rendered
// with smoothing and no supersampling, as the pieces are already smooth.
struct Piece {
  Ref<platform::BitmapData> picture;
  double x, y, pivotX, pivotY, degrees = 0, scale = 1;
};
Ref<platform::BitmapData> compose(int width, int height, const std::vector<Piece>& pieces);

// Pictures written under their image keys and gathered, under the same
// keys, into one preview sheet written when the sheet is done.
class Sheet {
 public:
  Sheet(kit::Content& out, std::string name) : out_(out), name_(std::move(name)) {}
  ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;
  void put(const std::string& key, const Ref<platform::BitmapData>& picture,
           kit::Library library = kit::Library::Default);
  // Only shown on the preview sheet (an atlas's first frame, an enlarged
  // pixel picture).
  void show(const std::string& label, const Ref<platform::BitmapData>& picture);

 private:
  kit::Content& out_;
  std::string name_;
  std::vector<std::pair<std::string, Ref<platform::BitmapData>>> pictures_;
};

// Filled shapes with the ink outline (`outline` 0: none).
void circle(platform::Graphics& g, double x, double y, double radius, uint32_t rgb, double outline,
            double alpha = 1);
void ellipse(platform::Graphics& g, double x, double y, double w, double h, uint32_t rgb, double outline);
void box(platform::Graphics& g, double x, double y, double w, double h, uint32_t rgb, double outline,
         double corner = 0, double alpha = 1);
// A stroke in the ink colour (or `rgb`) from a to b.
void stroke(platform::Graphics& g, Vec a, Vec b, double width, uint32_t rgb = st::kInk);

// A panel: the face colour with a one-step shade along its lower edge and
// the ink outline, corners rounded by `corner`.
void panel(platform::Graphics& g, double x, double y, double w, double h, uint32_t face, uint32_t shade,
           double outline, double corner);

// A chunky arrow pointing left, its bounding box (x, y, w, h).
void leftArrow(platform::Graphics& g, double x, double y, double w, double h, uint32_t face, uint32_t shade,
               double outline);

// The emblem of a song's card (kit::catalogue::Card), centred on (cx, cy)
// and `size` across; and the same for a song of the catalogue by its id,
// whose card gives its emblem and its two colours (sky, ground). An id the
// catalogue does not hold gets a plain stone card with a note.
void songEmblem(platform::Graphics& g, const kit::catalogue::Card& card, double cx, double cy, double size);
void songEmblem(platform::Graphics& g, std::string_view songId, double cx, double cy, double size);
struct CardColours {
  uint32_t sky, ground;
};
CardColours songCard(std::string_view songId);

// A person from the chest up, centred on x with the chin at `chinY`,
// `headR` the head radius.
struct Person {
  uint32_t hair, hairShade, shirt, shirtShade, skin, skinShade;
  int hairStyle;  // 0 short, 1 long, 2 bun, 3 spiky, 4 cap, 5 beanie
  bool glasses, headphones;
};
void bust(platform::Graphics& g, const Person& person, double x, double chinY, double headR);

// A member of the cast (kit::catalogue::kCast) from the chest up, drawn with
// the cast's own look and its icon's face: centred on x with the chin at
// `chinY`, the head `headR` across its half-width, made smaller when its
// hair or hat would reach more than `room` above the chin. An unknown id
// draws nothing.
void castBust(platform::Graphics& g, std::string_view id, double x, double chinY, double headR, double room);

}  // namespace menus
