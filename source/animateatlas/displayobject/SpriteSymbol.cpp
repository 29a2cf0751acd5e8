/*
 * Composes symbol timelines into a tree of display objects. Setting a frame number that differs
 * from the composed one runs update(), which matches each layer's children to the elements of the
 * covering keyframe and sets the graphic children's frames in turn, so composition recurses down
 * to the bitmaps. Movie clip children are not tied to the parent's frame; moveMovieclip_MovieClips
 * steps them in a separate walk. Instances are recycled through the library's pools, so whatever
 * an earlier use left behind has to be overwritten when an element is applied.
 */
#include "source/animateatlas/displayobject/SpriteSymbol.h"

#include <algorithm>

#include "platform/geom/ColorTransform.h"
#include "runtime/Trace.h"
#include "source/animateatlas/LoopMode.h"
#include "source/animateatlas/SymbolType.h"
#include "source/animateatlas/displayobject/SpriteAnimationLibrary.h"

platform::Matrix SpriteSymbol::sMatrix;

SpriteSymbol::SpriteSymbol(AtlasSymbol& data, SpriteAnimationLibrary& library, Ref<platform::BitmapData> texture)
    : _data(&data), _library(&library), _tempRect(0, 0, 0, 0) {
  _numLayers = static_cast<int32_t>(data.layers.size());
  _numFrames = getNumFrames();
  _frameLabels = _getFrameLabels();
  _symbolName = data.name;
  _type = std::string(SymbolType::GRAPHIC);
  _loopMode = std::string(LoopMode::LOOP);
  _texture = std::move(texture);
}

Ref<SpriteSymbol> SpriteSymbol::create(AtlasSymbol& data, SpriteAnimationLibrary& library,
                                       Ref<platform::BitmapData> texture) {
  Ref<SpriteSymbol> s(new SpriteSymbol(data, library, std::move(texture)));
  s->createLayers();
  AtlasFile::buildFrameMaps(data);
  return s;
}

SpriteSymbol::~SpriteSymbol() = default;

void SpriteSymbol::createLayers() {
  // Called once, from the constructor.
  if (layersCreated_) return;
  layersCreated_ = true;
  // A symbol without layers also lists itself here, but the loops run up to _numLayers, so they
  // visit nothing and leave its bitmap child in place.
  if (_numLayers <= 1) {
    _layers.push_back(this);
    return;
  }
  _layers.reserve(_data->layers.size());
  for (const AtlasLayer& layer : _data->layers) {
    Ref<platform::Sprite> container(new platform::Sprite());
    container->setName(layer.name);
    addChild(container);
    // A plain pointer is enough because the display list holds the container.
    _layers.push_back(container.get());
  }
}

// With 10 frames, -23 becomes -3 and then 7, and 12 becomes 2 when looping but 9 in play-once
// mode. The wrap comes before the clamp, so -1 leads to the last frame in every mode. _numFrames
// is the divisor and must not be zero.
void SpriteSymbol::set_currentFrame(int32_t value) {
  // A negative value wraps up by the frame count (modulo, so a huge one is no loop).
  if (value < 0) {
    value %= _numFrames;
    if (value < 0) value += _numFrames;
  }
  const int32_t frame = _loopMode == LoopMode::PLAY_ONCE ? std::clamp(value, 0, _numFrames - 1) : value % _numFrames;
  _currentFrame = frame;
  if (frame != _composedFrame) update();
}

// With labels at 0, 5 and 9, frame 7 finds 9 as the first later label and steps back to 5. The
// binary search relies on the sorting done in _getFrameLabels; of several labels on one frame, the
// last in that order wins.
std::optional<std::string> SpriteSymbol::labelAt(int32_t frame) const {
  if (_frameLabels.empty()) return std::nullopt;
  // The last label whose frame is not after `frame` (labels are in frame order).
  auto after = std::upper_bound(_frameLabels.begin(), _frameLabels.end(), frame,
                                [](int32_t f, const FrameLabel& l) { return f < l.frame; });
  return after == _frameLabels.begin() ? _frameLabels.front().name : std::prev(after)->name;
}

bool SpriteSymbol::set_type(const std::optional<std::string>& value) {
  if (!SymbolType::isValid(value)) {
    BT_TRACE("Invalid symbol type: " + value.value_or("null"));
    return false;
  }
  _type = *value;
  return true;
}

bool SpriteSymbol::set_loopMode(const std::optional<std::string>& value) {
  if (!LoopMode::isValid(value)) {
    BT_TRACE("Invalid loop mode: " + value.value_or("null"));
    return false;
  }
  _loopMode = *value;
  return true;
}

// An absent value must write "loop", since a reused instance still carries the mode of its
// previous element.
void SpriteSymbol::setLoop(const std::optional<std::string>& value) {
  _loopMode = value ? *value : std::string(LoopMode::LOOP);
}

void SpriteSymbol::setType(const std::optional<std::string>& value) {
  if (value) _type = *value;
}

// The own frame moves first, so the walk that follows meets the children of the newly composed
// frame. The walk also runs in single-frame mode, which keeps nested movie clips moving inside a
// still parent.
void SpriteSymbol::nextFrame() {
  if (_loopMode != LoopMode::SINGLE_FRAME) set_currentFrame(_currentFrame + 1);
  moveMovieclip_MovieClips(1);
}

void SpriteSymbol::prevFrame() {
  if (_loopMode != LoopMode::SINGLE_FRAME) set_currentFrame(_currentFrame - 1);
  moveMovieclip_MovieClips(-1);
}

void SpriteSymbol::moveMovieclip_MovieClips(int32_t direction) {
  // Comes before the children are counted, because recomposing can replace them.
  if (_type == SymbolType::MOVIE_CLIP) set_currentFrame(_currentFrame + direction);
  for (int32_t l = 0; l < _numLayers; ++l) {
    platform::DisplayObjectContainer* layer = _layers[static_cast<size_t>(l)];
    const int32_t n = layer->numChildren();
    for (int32_t i = 0; i < n; ++i)
      if (auto* child = dynamic_cast<SpriteSymbol*>(layer->getChildAt(i))) child->moveMovieclip_MovieClips(direction);
  }
}

// _composedFrame is what set_currentFrame compares against, so calling update() directly
// recomposes even when the frame is unchanged.
void SpriteSymbol::update() {
  for (int32_t l = 0; l < _numLayers; ++l) updateLayer(l);
  _composedFrame = _currentFrame;
}

// Matches children to elements by position. If the children are A, B, C and the new elements are
// A, C, then A is updated in place, B is swapped for a pooled C at index 1, and the old C, now at
// index 2, is removed as surplus. With no keyframe covering the frame, the count is zero and the
// layer is emptied.
void SpriteSymbol::updateLayer(int32_t layerIndex) {
  SpriteAnimationLibrary* library = _library.get();
  if (!library) return;
  platform::DisplayObjectContainer* layer = getLayer(layerIndex);
  if (!layer) return;
  const AtlasKeyframe* k = getFrameData(layerIndex, _currentFrame);
  const size_t n = k ? k->elements.size() : 0;
  for (size_t i = 0; i < n; ++i) {
    const std::optional<AtlasInstance>& r = k->elements[i].instance;
    if (!r) continue;
    const int32_t at = static_cast<int32_t>(i);
    Ref<SpriteSymbol> old;
    if (layer->numChildren() > at) old = Ref<SpriteSymbol>(dynamic_cast<SpriteSymbol*>(layer->getChildAt(at)));
    // getSymbol needs a name the library holds, so an element naming anything else becomes the
    // atlas sprite symbol, and its bitmap placement decides which piece shows.
    const std::string_view name =
        library->hasSymbol(r->symbolName) ? std::string_view(r->symbolName) : SpriteAnimationLibrary::BITMAP_SYMBOL_NAME;
    Ref<SpriteSymbol> s;
    if (old && old->_symbolName == name) {
      s = old;
    } else {
      // The instance must leave its parent before it is pooled, since the pool may hand it to
      // another layer. The local Ref keeps it alive in between.
      if (old) {
        if (old->parent()) old->parent()->removeChild(old.get());
        library->putSymbol(old);
      }
      s = library->getSymbol(name);
      layer->addChildAt(s, at);
    }
    s->setTransformationMatrix(r->matrix);
    s->setBitmap(r->bitmap ? &*r->bitmap : nullptr);
    s->setFilterData(r->filters ? &*r->filters : nullptr);
    s->setColor(r->color ? &*r->color : nullptr);
    // Loop mode and type go in before the frame: the branch below tests the type, and
    // set_currentFrame picks wrap or clamp by the mode.
    s->setLoop(r->loop);
    s->setType(r->symbolType);
    // A graphic's frame follows from its parent's. With a keyframe at 10, first frame 3, parent
    // frame 14 and 6 child frames, the age is 4: looping gives 7 % 6 = 1, play-once gives 7, which
    // the setter clamps to 5, and single-frame stays at 3. A movie clip keeps the frame it has.
    if (s->_type == SymbolType::GRAPHIC) {
      const int64_t first = r->firstFrame;
      const int64_t age = int64_t(_currentFrame) - k->index;
      int64_t frame;
      if (s->_loopMode == LoopMode::SINGLE_FRAME)
        frame = first;
      else if (s->_loopMode == LoopMode::LOOP)
        frame = (first + age) % s->_numFrames;  // keeps the sign; the setter wraps a negative one
      else
        frame = first + age;
      s->set_currentFrame(static_cast<int32_t>(frame));
    }
  }
  // Surplus children go back to the pool.
  const int32_t keep = static_cast<int32_t>(n);
  // Removing at the same index works because the later children shift down each time.
  for (int32_t s = layer->numChildren() - keep; s > 0; --s) {
    Ref<platform::DisplayObject> child = layer->removeChildAt(keep);
    if (Ref<SpriteSymbol> sym = refCast<SpriteSymbol>(child)) library->putSymbol(sym);
  }
}

// The value -1 equals no frame the setter can produce, so the next set_currentFrame composes even
// for frame 0.
void SpriteSymbol::reset() {
  sMatrix.identity();
  transform().setMatrix(sMatrix);
  setAlpha(1);
  _currentFrame = 0;
  _composedFrame = -1;
}

void SpriteSymbol::setTransformationMatrix(const AtlasMatrix& m) {
  sMatrix.setTo(m.a, m.b, m.c, m.d, m.tx, m.ty);
  if (localMatrix() == sMatrix) return;
  transform().setMatrix(sMatrix);
}

// Without a placement the bitmap is only detached. It and _tempRect are kept, so showing the same
// piece again needs no new image data.
void SpriteSymbol::setBitmap(const AtlasSpritePlacement* placement) {
  if (!placement) {
    if (_bitmap && _bitmap->parent()) _bitmap->parent()->removeChild(_bitmap.get());
    return;
  }
  SpriteAnimationLibrary* library = _library.get();
  const AtlasSprite* piece = library ? library->getSpriteData(placement->name) : nullptr;
  // The whole-atlas check lets no unknown piece through; a library built
  // without it shows nothing for one.
  if (!piece) return;
  if (!_bitmap) {
    _bitmap = Ref<platform::Bitmap>(
        new platform::Bitmap(platform::BitmapData::create(1, 1, true, 0xFFFFFFFF), platform::PixelSnapping::AUTO, smoothing));
    addChild(_bitmap);
  }
  // The rectangle identifies the piece on show; an unchanged one skips the lookup and the image
  // swap.
  if (piece->x != _tempRect.x || piece->y != _tempRect.y || piece->w != _tempRect.width ||
      piece->h != _tempRect.height) {
    _tempRect = platform::Rectangle(piece->x, piece->y, piece->w, piece->h);
    _bitmap->setBitmapData(library->piece(*piece));
    _bitmap->setSmoothing(smoothing);
  }
  // Turning by -90 degrees about the top left corner lifts the piece above its origin by its
  // width, so that width is added to y. A piece 30 wide and 50 high placed at (10, 20) gets y = 50
  // and covers x 10 to 60 and y 20 to 50.
  if (piece->rotated) {
    _bitmap->setRotation(-90);
    _bitmap->setX(placement->x);
    _bitmap->setY(placement->y + piece->w);
  } else {
    _bitmap->setRotation(0);
    _bitmap->setX(placement->x);
    _bitmap->setY(placement->y);
  }
  addChildAt(_bitmap, 0);
}

// Null still writes a neutral transform, which clears the tint a reused instance brought along.
void SpriteSymbol::setColor(const AtlasColor* c) {
  platform::ColorTransform ct;
  if (c) {
    ct.redOffset = c->redOffset;
    ct.greenOffset = c->greenOffset;
    ct.blueOffset = c->blueOffset;
    ct.alphaOffset = c->alphaOffset;
    ct.redMultiplier = c->redMultiplier;
    ct.greenMultiplier = c->greenMultiplier;
    ct.blueMultiplier = c->blueMultiplier;
    ct.alphaMultiplier = c->alphaMultiplier;
  }
  setColorTransform(ct);
}

// Element filters are read with the file and shown by nothing.
void SpriteSymbol::setFilterData(const AtlasFilters*) {}

platform::DisplayObjectContainer* SpriteSymbol::getLayer(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= _layers.size()) return nullptr;
  return _layers[static_cast<size_t>(index)];
}

const AtlasLayer* SpriteSymbol::getLayerData(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= _data->layers.size()) return nullptr;
  return &_data->layers[static_cast<size_t>(index)];
}

const AtlasKeyframe* SpriteSymbol::getFrameData(int32_t layerIndex, int32_t frame) const {
  const AtlasLayer* layer = getLayerData(layerIndex);
  return layer ? layer->keyframeAt(frame) : nullptr;
}

int32_t SpriteSymbol::getNumFrames() const { return AtlasFile::frameCount(*_data); }

std::vector<FrameLabel> SpriteSymbol::_getFrameLabels() const {
  std::vector<FrameLabel> out;
  for (const AtlasLayer& layer : _data->layers)
    for (const AtlasKeyframe& k : layer.frames)
      if (k.name) out.push_back({*k.name, k.index});
  // Stable, so labels on the same frame stay in layer order.
  std::stable_sort(out.begin(), out.end(), [](const FrameLabel& a, const FrameLabel& b) { return sortLabels(a, b) < 0; });
  return out;
}

int32_t SpriteSymbol::getFrame(const std::string& label) const {
  for (const FrameLabel& l : _frameLabels)
    if (l.name == label) return l.frame;
  return -1;
}

std::vector<std::string> SpriteSymbol::getFrameLabels() const {
  std::vector<std::string> out;
  out.reserve(_frameLabels.size());
  for (const FrameLabel& l : _frameLabels) out.push_back(l.name);
  return out;
}

// Labels at 0, 5 and 9: from the one at 5 comes 9, and from 9 the search wraps to the first. An
// unknown name counts as frame -1 and also yields the first label. Other labels on the same frame
// are skipped.
std::optional<std::string> SpriteSymbol::getNextLabel(const std::optional<std::string>& label) const {
  if (_frameLabels.empty()) return std::nullopt;
  const std::optional<std::string> from = label ? label : get_currentLabel();
  const int32_t f = from ? getFrame(*from) : -1;
  for (const FrameLabel& l : _frameLabels)
    if (l.frame > f) return l.name;
  return _frameLabels.front().name;
}

int SpriteSymbol::sortLabels(const FrameLabel& a, const FrameLabel& b) {
  if (a.frame < b.frame) return -1;
  if (a.frame > b.frame) return 1;
  return 0;
}
