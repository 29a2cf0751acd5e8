#pragma once
// A small posable figure for the stage props' figures outside the cast: the
// killer stage's victim and strangler, the void's marionettes and the obby
// stage's moderator are each a look (colours, proportions, headwear) plus
// one pose per frame. Cast members are drawn by the cast's rig
// (characters/Rig.h) wherever they appear; this one stays apart because it
// draws what that rig cannot: a figure seen from the front walking at the
// viewer (legs foreshortened), a whole figure turned about its hips,
// marionettes with wooden joints on strings, and clawed, overlong arms aimed
// at a point. Angles are in radians from straight down, positive turning
// towards +x; a pose also says which way the face looks (-1 left, 0 the
// viewer, 1 right).

#include <cstdint>

#include "tools/content/stageprops/Paint.h"

namespace props {

enum class Headwear { None, ShortHair, LongHair, Cap, WideHat };
enum class Face { Calm, Grin, Angry, KnockedOut, Scared, Blank };

struct Look {
  double height = 400;  // head top to soles, standing
  uint32_t skin = st::kSkin, skinShade = st::kSkinShade;
  uint32_t hair = st::kNight, hairShade = st::kNightLight;
  uint32_t top = st::kPlayerBlue, topShade = st::kPlayerBlueShade;
  uint32_t legs = st::kNightLight, legsShade = st::kNight;
  uint32_t hands = st::kSkin, shoes = st::kNight;
  Headwear headwear = Headwear::ShortHair;
  bool dress = false;       // a skirt from the waist, bare legs
  bool longCoat = false;    // a coat down to the knees
  bool squareHead = false;  // a block head (the obby's avatars)
  bool tusks = false;
  bool puppet = false;      // wooden joints, button eyes, painted cheeks
  bool bow = false;         // a bow in the hair, in the top's colour
  double limbWidth = 0.055;  // of the height
  double armLength = 1.0;    // 1 = ordinary; the strangler's are longer
  bool claws = false;        // big gloved hands with long fingers
};

struct Pose {
  Vec hip{0, 0};
  double lean = 0;  // torso tilt
  double headTilt = 0;
  double face = 1;
  double turn = 0;  // the whole figure turned about the hip (lying down)
  // Shoulder (or hip) angle, then the bend at the elbow (or knee).
  double backArm[2] = {0.2, -0.3}, frontArm[2] = {-0.2, -0.3};
  double backLeg[2] = {0.05, 0}, frontLeg[2] = {-0.05, 0};
  double backLegLength = 1, frontLegLength = 1;  // foreshortening when walking at the viewer
  Face expression = Face::Calm;
};

void drawFigure(Graphics& g, const Look& look, const Pose& pose);

// Where the hip must be for the soles of a standing figure to touch `floorY`.
double hipAbove(const Look& look, double floorY);
// Where the front (or back) hand of `pose` ends, in picture coordinates.
Vec handOf(const Look& look, const Pose& pose, bool front);
// Bends the front (or back) arm so that its hand lands on `target` (or as
// near as the arm reaches), the elbow hanging below the line to it.
void aimArm(const Look& look, Pose& pose, bool front, Vec target);
// The centre of the head.
Vec headOf(const Look& look, const Pose& pose);
// How far below the hip the lower sole of `pose` is (legs bent or not).
double soleDrop(const Look& look, const Pose& pose);

}  // namespace props
