#pragma once
// The cast as data for the rig: each character's look, canvas, facing and
// animations (every frame a pose), and the values of its character file.

#include <string>
#include <utility>
#include <vector>

#include "platform/BitmapData.h"
#include "tools/content/characters/Rig.h"

namespace characters {

struct Animation {
  Animation(std::string anim, std::string prefix, std::vector<Pose> frames, bool loop = false,
            std::vector<int> indices = {}, uint32_t tint = 0, bool shared = false)
      : anim(std::move(anim)), prefix(std::move(prefix)), frames(std::move(frames)), loop(loop),
        indices(std::move(indices)), tint(tint), shared(shared) {}
  std::string anim;    // the name the game plays ("singLEFT")
  std::string prefix;  // the frames' name in the atlas
  std::vector<Pose> frames;
  bool loop = false;
  std::vector<int> indices;  // frames of `prefix` to use; empty: all
  uint32_t tint = 0;         // multiplies the frames' colours (misses); 0 none
  bool shared = false;       // its frames are another animation's (indices into them)
};

struct Character {
  std::string id;      // characters/<id>.json, icons/<id>
  std::string image;   // characters/<Name>
  Look look;
  Canvas canvas;
  bool facingLeft = false;  // the pictures face left
  double scale = 1;
  double position[2] = {0, 0};
  double cameraPosition[2] = {0, 0};
  double singDuration = 4;
  bool flipX = false;
  uint32_t healthColour = 0;
  std::vector<Animation> animations;
  Pose iconPose;  // the face its icon shows (the losing face is derived)
};

// bf, gf, dad, mono, tuskel and puppeteer, in the catalogue's order.
std::vector<Character> cast();

// A character's pictures of poses, each drawn once per distinct pose and
// tint (0 none); lives as long as the character it draws.
class PoseCache {
 public:
  explicit PoseCache(const Character& c) : c_(c) {}
  Ref<platform::BitmapData> get(const Pose& pose, uint32_t tint);

 private:
  struct Entry {
    Pose pose;
    uint32_t tint;
    Ref<platform::BitmapData> picture;
  };
  const Character& c_;
  std::vector<Entry> pictures_;
};

}  // namespace characters
