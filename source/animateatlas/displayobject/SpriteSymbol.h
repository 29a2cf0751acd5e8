#pragma once
// One live instance of an animation-atlas symbol: a display container that
// shows one frame of the symbol's timeline. Composing a frame places, in each
// layer, one child instance per element of the keyframe covering the frame,
// each with its transform, colour, loop mode and frame, down to instances of
// the atlas sprite symbol, which show one piece of the sprite map image.
//
// Display tree: with two or more layers the instance's children are one
// container per layer (named after the layer, bottom-most first) holding the
// element instances; with one layer or none the element instances are the
// instance's own children; the atlas sprite symbol's only child is its
// bitmap, at index 0.
//
// A frame is composed only when the frame number changes; a child whose
// element keeps its symbol is updated in place, others come from and go
// back to the library's pools. Main thread only: `sMatrix` is shared scratch.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Sprite.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "source/animateatlas/AtlasFile.h"

class SpriteAnimationLibrary;

// A named frame of a timeline.
struct FrameLabel {
  std::string name;
  int32_t frame = 0;
  bool operator==(const FrameLabel&) const = default;
};

class SpriteSymbol : public platform::Sprite {
 public:
  // A new instance with its layer containers; it shows nothing until its
  // frame is first set. (Made in two steps: adding children raises events
  // that hold the instance, so it must be held first.)
  static Ref<SpriteSymbol> create(AtlasSymbol& data, SpriteAnimationLibrary& library,
                                  Ref<platform::BitmapData> texture);
  ~SpriteSymbol() override;

  bool smoothing = true;

  int32_t get_currentFrame() const { return _currentFrame; }
  // Wraps a negative value up by the frame count, then clamps ("playonce")
  // or wraps it; composes when the frame differs from the one shown.
  void set_currentFrame(int32_t value);
  // The last label at or before the current frame (the first label before
  // it); none without labels.
  std::optional<std::string> get_currentLabel() const { return labelAt(_currentFrame); }
  // The label the frame lies under, by the same rule, without going there.
  std::optional<std::string> labelAt(int32_t frame) const;
  const std::string& get_type() const { return _type; }
  // False, with the diagnostic "Invalid symbol type: <text>", for a text
  // outside the enumeration; the type is then unchanged.
  bool set_type(const std::optional<std::string>& value);
  const std::string& get_loopMode() const { return _loopMode; }
  // False, with "Invalid loop mode: <text>", likewise.
  bool set_loopMode(const std::optional<std::string>& value);
  const std::string& get_symbolName() const { return _symbolName; }
  int32_t get_numFrames() const { return _numFrames; }
  int32_t get_numLayers() const { return _numLayers; }

  // Unchecked writes of what a file says; none keeps the type and means "loop".
  void setLoop(const std::optional<std::string>& value);
  void setType(const std::optional<std::string>& value);

  void nextFrame();
  void prevFrame();
  void moveMovieclip_MovieClips(int32_t direction = 1);
  // Composes the current frame.
  void update();
  void updateLayer(int32_t layerIndex);
  // Identity transform, alpha 1, frame 0 and nothing composed; children,
  // colour, type, loop mode and bitmap stay.
  void reset();

  void setTransformationMatrix(const AtlasMatrix& m);
  void setBitmap(const AtlasSpritePlacement* placement);
  void setColor(const AtlasColor* color);
  void setFilterData(const AtlasFilters* filters);

  platform::DisplayObjectContainer* getLayer(int32_t index) const;
  const AtlasLayer* getLayerData(int32_t index) const;
  const AtlasKeyframe* getFrameData(int32_t layerIndex, int32_t frame) const;
  int32_t getNumFrames() const;
  std::vector<FrameLabel> _getFrameLabels() const;
  // The frame of the first label of that name; -1 when none.
  int32_t getFrame(const std::string& label) const;
  std::vector<std::string> getFrameLabels() const;
  // The first label after `label` (the current one by default), else the first.
  std::optional<std::string> getNextLabel(const std::optional<std::string>& label = std::nullopt) const;
  const Ref<platform::BitmapData>& getTexture() const { return _texture; }
  static int sortLabels(const FrameLabel& a, const FrameLabel& b);
  platform::Bitmap* bitmap() const { return _bitmap.get(); }
  const std::vector<platform::DisplayObjectContainer*>& layers() const { return _layers; }

 private:
  SpriteSymbol(AtlasSymbol& data, SpriteAnimationLibrary& library, Ref<platform::BitmapData> texture);
  void createLayers();

  AtlasSymbol* _data;
  Weak<SpriteAnimationLibrary> _library;
  std::string _symbolName;
  std::string _type;
  std::string _loopMode;
  int32_t _currentFrame = 0;
  int32_t _composedFrame = -1;
  Ref<platform::Bitmap> _bitmap;
  int32_t _numFrames = 1;
  int32_t _numLayers = 0;
  std::vector<FrameLabel> _frameLabels;
  // This instance itself, or its layer containers (held as its children).
  std::vector<platform::DisplayObjectContainer*> _layers;
  bool layersCreated_ = false;
  Ref<platform::BitmapData> _texture;
  // The sprite map rectangle `_bitmap` shows; (0, 0, 0, 0) before any.
  platform::Rectangle _tempRect;

  static platform::Matrix sMatrix;
};
