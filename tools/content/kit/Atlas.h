#pragma once
// Atlases as the engine reads them. Frames are trimmed to their opaque
// pixels (the trim is recorded as frameX/frameY/frameWidth/frameHeight, so
// every frame of a sequence keeps its place), identical frames share one
// region, and regions are packed into one texture deterministically. Each
// atlas also draws a preview sheet: every animation's frames side by side,
// under the animation's name, into the program's preview folder.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/BitmapData.h"
#include "runtime/Object.h"
#include "tools/content/kit/Content.h"

namespace kit {

// A Sparrow atlas: images/<key>.png with images/<key>.xml.
class SparrowAtlas {
 public:
  // An animation's frames, named `name` followed by a four-digit index
  // ("purple0" + "0000"); the game selects them by a prefix of those names.
  void add(std::string name, std::vector<Ref<platform::BitmapData>> frames);
  // One frame under exactly `fullName` (no index appended).
  void addNamed(std::string fullName, Ref<platform::BitmapData> frame);
  // Declares that the game plays `prefix` and that it must select exactly
  // `frames` frames: `write` fails when it selects another number (a prefix
  // that swallows a neighbour's frames, or a misspelt one).
  void expect(std::string prefix, int frames);

  // Packs and writes images/<key>.png and images/<key>.xml in `library`,
  // and the preview <preview folder>/<key with '/' as '_'>.png. False (after
  // a failure is recorded in `out`) when there are no frames, a frame is
  // empty, an expectation is not met or the texture would pass 8192 pixels.
  bool write(Content& out, std::string_view key, Library library = Library::Default) const;

 private:
  struct Entry {
    std::string name;
    Ref<platform::BitmapData> bitmap;
  };
  std::vector<std::pair<std::string, std::vector<Entry>>> animations_;
  std::vector<std::pair<std::string, int>> expected_;
};

// An animation atlas: the folder images/<key>/ with Animation.json,
// spritemap.json and spritemap.png. Each animation is a label of the main
// symbol's timeline, its frames one keyframe each, in the order added; a
// frame shows its trimmed picture as a piece of the sprite map at its place,
// on a layer above one whose only piece (a transparent pixel at the
// canvas's far corner) keeps every drawn frame the canvas's size. The game
// draws each label's frames as <label>0, <label>1, ...
class AnimationAtlas {
 public:
  // Frames of one label; every frame of an atlas must have one size.
  void add(std::string label, std::vector<Ref<platform::BitmapData>> frames);
  // Writes the folder and the preview <preview folder>/<key with '/' as '_'>.png.
  // False (after a failure is recorded) when there are no frames, frames differ
  // in size, a label's frames would take another label's names or the
  // texture would pass 8192 pixels.
  bool write(Content& out, std::string_view key, Library library = Library::Default) const;

 private:
  std::vector<std::pair<std::string, std::vector<Ref<platform::BitmapData>>>> labels_;
};

// A packer atlas: images/<key>.png with images/<key>.txt, one line
// "<name> = <x> <y> <width> <height>" per frame.
class PackerAtlas {
 public:
  void add(std::string name, Ref<platform::BitmapData> frame);
  bool write(Content& out, std::string_view key, Library library = Library::Default) const;

 private:
  std::vector<std::pair<std::string, Ref<platform::BitmapData>>> frames_;
};

// Equal cells in rows of `columns`, left to right and top to bottom (pixel
// note sheets, icon pairs, the achievement grid). Every cell must have the
// size of the first.
Ref<platform::BitmapData> grid(const std::vector<Ref<platform::BitmapData>>& cells, int columns);

// A preview sheet of loose pictures (a stage's layers, a set of menu
// images), each drawn reduced under its name, written to
// <preview folder>/<name>.png.
void previewPictures(Content& out, std::string_view name,
                     const std::vector<std::pair<std::string, Ref<platform::BitmapData>>>& pictures);

}  // namespace kit
