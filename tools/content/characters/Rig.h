#pragma once
// A posable figure in the house style. A character is a `Look` (its build,
// its colours and the painters of the parts that make its silhouette) and
// every frame of its animations is a `Pose` drawn by `drawFigure` into the
// same canvas: the feet are solved onto the ground line for every pose (the
// legs bend to meet them), so the lowest row of every frame is the same and
// the atlas offsets can stay [0, 0].
//
// Conventions: the figure faces +x (right); y grows downwards. A limb angle
// is in degrees, 0 pointing straight down, 90 pointing forward (the way the
// figure faces), 180 up and -90 backward. Each part is drawn as a base in
// its shade colour, its lit part (shifted towards the light, up and
// forward) in the main colour, then the ink outline over both.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Graphics.h"
#include "tools/content/kit/Draw.h"

namespace characters {

using kit::Vec;

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
inline bool operator==(Vec a, Vec b) { return a.x == b.x && a.y == b.y; }

// The unit direction of a limb angle (see above).
Vec direction(double degrees);
// `p` turned by `degrees` about the origin (positive turns +x towards +y).
Vec turned(Vec p, double degrees);

// A colour with its one shade step.
struct Paint2 {
  uint32_t main = 0, shade = 0;
};

// Closed outlines.
std::vector<Vec> ellipse(Vec centre, double rx, double ry, double turnDegrees = 0, int points = 32);
// A limb from `a` to `b`, `ra` thick at `a` and `rb` at `b`, with round ends.
std::vector<Vec> capsule(Vec a, Vec b, double ra, double rb);
// `points` placed in a frame at `origin` turned by `degrees`.
std::vector<Vec> placed(const std::vector<Vec>& points, Vec origin, double degrees);

// Drawing helpers in the house style.
class Pen {
 public:
  Pen(platform::Graphics& g, double outline) : g_(g), outline_(outline) {}
  platform::Graphics& graphics() { return g_; }
  double outline() const { return outline_; }
  // A part in two tones: base `paint.shade`, the lit copy (shrunk by
  // `light` of its size and moved up and forward) in `paint.main`, then
  // the outline.
  void part(const std::vector<Vec>& outline, Paint2 paint, double light = 0.16, bool smooth = false);
  // A flat part with its outline (eyes, buttons, soles).
  void flat(const std::vector<Vec>& outline, uint32_t rgb, bool smooth = false, double width = -1);
  // A fill without outline (highlights, cheeks).
  void fill(const std::vector<Vec>& outline, uint32_t rgb, double alpha = 1, bool smooth = false);
  // An ink stroke through `points` (brows, strings, creases).
  void stroke(const std::vector<Vec>& points, double width, uint32_t rgb);
  // The ink outline alone of a closed shape.
  void line(const std::vector<Vec>& outline, bool smooth = false);

 private:
  platform::Graphics& g_;
  double outline_;
};

// The face a pose shows.
enum class Mouth { Closed, Smile, Open, Wide, Oh, Frown, Grit, Grin };
enum class Eyes { Open, Closed, Squint, Wide, Sad };
enum class Brows { Calm, Up, Angry, Worried };
struct Face {
  Mouth mouth = Mouth::Closed;
  Eyes eyes = Eyes::Open;
  Brows brows = Brows::Calm;
  double look = 0;  // pupils: -1 back .. 1 forward
  bool operator==(const Face&) const = default;
};

// A pose: where the hips go, how the body leans and where the limbs point.
struct Pose {
  Vec hip;              // hip shift from the standing rest position (y > 0 crouches)
  double lean = 0;      // torso turn, degrees (+ leans forward)
  double head = 0;      // head turn relative to the torso
  double armFront[2] = {10, 40};  // front arm: upper arm and forearm angles
  double armBack[2] = {-8, 10};   // back arm
  double stepFront = 0, stepBack = 0;  // feet moved along the ground
  double liftFront = 0, liftBack = 0;  // feet raised off the ground (a run's swinging foot)
  double squash = 1;    // body height factor (breathing, hits)
  double propTurn = 0;  // extra turn of the held prop
  bool propDropped = false;  // the prop lies on the ground
  Face face;
  uint32_t mark = 0;  // pose-specific extra (see Look::extra), 0 none
  double pulse = 0;   // 0..1: a beat pulse for parts that throb (speaker cones)
  // Every field: poses that compare equal draw the same picture.
  bool operator==(const Pose&) const = default;
};

// Where the parts of a posed figure ended up, for the painters.
struct Joints {
  Vec hip, neck, head;  // head = the centre of the head
  double torsoTurn = 0, headTurn = 0;
  Vec shoulderFront, shoulderBack, elbowFront, elbowBack, handFront, handBack;
  Vec kneeFront, kneeBack, ankleFront, ankleBack;
  double forearmFront = 0, forearmBack = 0;  // forearm angles (limb convention)
};

struct Look {
  // Build, in pixels at 1x.
  double thigh = 60, shin = 60, legWidth = 13, footLength = 34;
  double stance = 22;          // feet apart from the hip centre
  double torso = 90, waist = 30, chest = 36;  // half-widths at the hips and the shoulders
  double upperArm = 48, forearm = 44, armWidth = 10, hand = 11;
  double neck = 10, headRx = 46, headRy = 44;
  bool heavyShoes = true;
  bool blocky = false;  // limbs as blocks with square ends instead of round ones

  Paint2 skin, top, bottom, shoes, arms;  // arms: sleeves (the upper arm)
  uint32_t eye = 0xFFFFFF;

  // The painters that give the character its silhouette. Each may be
  // empty; the rig's default is then used.
  std::function<void(Pen&, const Joints&, const Look&, const Pose&)> torsoPainter;
  std::function<void(Pen&, const Joints&, const Look&, const Pose&)> torsoDetail; // over the torso (collar, print)
  std::function<void(Pen&, const Joints&, const Look&, const Pose&)> headBack;  // behind the head (hair)
  std::function<void(Pen&, const Joints&, const Look&, const Pose&)> headFront; // over the face (cap, hat)
  std::function<void(Pen&, const Joints&, const Look&, const Pose&)> prop;      // held in the front hand
  std::function<void(Pen&, const Joints&, const Look&, const Pose&)> behind;    // under everything (a seat)
  std::function<void(Pen&, const Joints&, const Look&, const Pose&)> extra;     // over everything (pose marks)
  std::function<void(Pen&, Vec centre, double rx, double ry, double turn, const Look&, const Face&)> facePainter;
  // The head's outline (default: an ellipse of headRx × headRy).
  std::function<std::vector<Vec>(Vec centre, const Look&, double turn)> headShape;

  // Seated figures: the hips rest on `seat` (canvas point) and the legs
  // hang to the given angles instead of standing on the ground. A pose
  // may shift the hips sideways or lift them, never push them down into
  // the seat.
  bool seated = false;
  Vec seat;
};

// The canvas a character is drawn into, with its ground line.
struct Canvas {
  int width = 400, height = 500;
  double ground = 490;   // y of the soles
  double centreX = 200;  // x of the hips at rest
};

// The same look `factor` times the size (for portraits and icons).
Look scaled(const Look& look, double factor);

// Where the parts of `look` in `pose` land on `canvas` (unmirrored).
Joints solve(const Canvas& canvas, const Look& look, const Pose& pose);

// Draws `look` in `pose` (a full frame of the canvas). `facingLeft`
// mirrors the finished picture.
Ref<platform::BitmapData> drawFigure(const Canvas& canvas, const Look& look, const Pose& pose, bool facingLeft);
// Paints the figure into `g` (no mirroring), for pictures that compose it.
void paintFigure(platform::Graphics& g, const Canvas& canvas, const Look& look, const Pose& pose);
// The head alone, centred at `centre` (icons): turned by `turn` degrees.
void paintHeadAt(Pen& pen, Vec centre, double turn, const Look& look, const Pose& pose);

// The default face painter, used by most of the cast.
void paintFace(Pen& pen, Vec centre, double rx, double ry, double turn, const Look& look, const Face& face);
// A head (ellipse in two tones) with its face: shared by the figure and the
// icons.
void paintHead(Pen& pen, const Joints& j, const Look& look, const Pose& pose);

}  // namespace characters
