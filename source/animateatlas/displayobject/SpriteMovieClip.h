#pragma once
// A symbol instance as a playable clip: a frame rate (the atlas's unless one
// is set), labels, and stepping by elapsed time. The root instance is its
// only child; the clip keeps the library alive.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Sprite.h"
#include "source/animateatlas/displayobject/SpriteSymbol.h"

class SpriteAnimationLibrary;

class SpriteMovieClip : public platform::Sprite {
 public:
  // Most frames one `update` steps; time beyond them is dropped, so a huge
  // elapsed time cannot keep the clip stepping.
  static constexpr int32_t kMaxStepsPerUpdate = 10000;

  // The clip around a root instance (made in two steps, as instances are).
  static Ref<SpriteMovieClip> create(const Ref<SpriteSymbol>& symbol, const Ref<SpriteAnimationLibrary>& library);
  ~SpriteMovieClip() override;

  Ref<SpriteSymbol> symbol;
  // Milliseconds not yet turned into frames.
  double frameElapsed = 0;

  double get_framerate() const;
  void set_framerate(double value) { _framerate = value; }
  int32_t get_currentFrame() const { return symbol->get_currentFrame(); }
  void set_currentFrame(int32_t v) { symbol->set_currentFrame(v); }
  std::optional<std::string> get_currentLabel() const { return symbol->get_currentLabel(); }
  // Goes to the label's frame (an unknown label: the last frame).
  void set_currentLabel(const std::string& label) { symbol->set_currentFrame(symbol->getFrame(label)); }
  const std::string& get_type() const { return symbol->get_type(); }
  bool set_type(const std::optional<std::string>& v) { return symbol->set_type(v); }
  const std::string& get_loopMode() const { return symbol->get_loopMode(); }
  bool set_loopMode(const std::optional<std::string>& v) { return symbol->set_loopMode(v); }
  const std::string& get_symbolName() const { return symbol->get_symbolName(); }
  int32_t get_numFrames() const { return symbol->get_numFrames(); }
  int32_t get_numLayers() const { return symbol->get_numLayers(); }
  const std::vector<platform::DisplayObjectContainer*>& get_layers() const { return symbol->layers(); }

  // Advances (or, for negative times, steps back) as many whole frames as
  // the accumulated time exceeds, keeping the remainder. A rate that is not
  // a positive finite number steps nothing.
  void update(double elapsedMs);
  int32_t getFrame(const std::string& label) const { return symbol->getFrame(label); }
  // How many frames run under the label from its own frame on (0 for an
  // unknown label).
  int32_t labelLength(const std::string& label) const;
  std::vector<std::string> getFrameLabels() const { return symbol->getFrameLabels(); }

 private:
  SpriteMovieClip(const Ref<SpriteSymbol>& symbol, const Ref<SpriteAnimationLibrary>& library);

  Ref<SpriteAnimationLibrary> library_;
  std::optional<double> _framerate;
};
