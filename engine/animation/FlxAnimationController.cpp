/*
 * Builds named animations out of positions in the sprite's frame list and runs the one that is
 * current. The add methods gather such positions, by number, name or prefix, and end in store(),
 * while the append methods push into the list a held animation already has. play() makes a held
 * animation current, and set_frameIndex() is where a frame reaches the sprite: it hands the frame
 * over, records its index, then fires the frame callback. The current animation, the weak sprite
 * reference and the prerotated animation can each be null, so methods test them before use. Local
 * references are taken wherever a callback could drop the object still being worked on.
 */
#include "engine/animation/FlxAnimationController.h"

#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/math/FlxRandom.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Utf16.h"

namespace {

// Compares bytes, and an empty prefix matches every string, so findByPrefix() with "" collects
// every named frame.
bool startsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The size test must come first: with a postfix longer than the string the unsigned subtraction
// would wrap, and compare() would throw for a start past the end.
bool endsWith(const std::string& s, const std::string& postfix) {
  return s.size() >= postfix.size() && s.compare(s.size() - postfix.size(), postfix.size(), postfix) == 0;
}

// Both ends are meant to be valid frame indices. An empty or single-value range gives `min`
// without drawing a number, so a sprite with 0 frames asks for (0, -1) and gets 0. Without a
// random generator the result is also `min`.
int32_t randomInt(int32_t min, int32_t max) {
  if (max <= min) return min;
  return FlxG::random ? FlxG::random->int_(min, max) : min;
}

}  // namespace

FlxAnimationController::FlxAnimationController(FlxSprite* sprite) : _sprite(sprite) {}

FlxAnimationController::~FlxAnimationController() = default;

// ---- building

bool FlxAnimationController::hasFrameCollection() const {
  // The matching code dereferences the sprite and its collection without further tests, relying on
  // this check having passed just before.
  FlxSprite* s = _sprite.get();
  return s && s->get_frames();
}

// All the add methods end here. The animation is built with this controller as its owner and
// shares the given list instead of copying it.
void FlxAnimationController::store(const std::string& name, FlxAnimationFrames frames, double frameRate,
                                   bool looped, bool flipX, bool flipY) {
  // A search that matched nothing leaves an animation already held under this name untouched.
  if (!frames || frames->empty()) return;
  // A held animation of that name is replaced without being destroyed: it
  // may be the current one, which stays current until another plays.
  _animations[name] = make<FlxAnimation>(this, name, std::move(frames), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::add(const std::string& name, FlxAnimationFrames frames, double frameRate,
                                 bool looped, bool flipX, bool flipY) {
  if (!frames) return;
  FlxSprite* s = _sprite.get();
  // Without a sprite the limit is 0, so every index from 0 up is dropped, and store() ignores the
  // list if that empties it.
  const int32_t numFrames = s ? s->numFrames : 0;
  // Indices past the sprite's frames are dropped from a copy; the caller's
  // list is kept (and shared) when nothing has to go.
  bool copied = false;
  // Runs from the back so that erasing shifts only entries already checked. With 4 frames and the
  // list 0, 7, 2, 9, the 9 goes first, the 2 stays, the 7 goes, and 0, 2 is left.
  for (size_t i = frames->size(); i-- > 0;) {
    if ((*frames)[i] < numFrames) continue;
    if (!copied) {
      // The copy has the same contents as the list it replaces, so `i` still points at the same
      // entry. It is made at most once, on the first index that has to go.
      frames = std::make_shared<std::vector<int32_t>>(*frames);
      copied = true;
    }
    frames->erase(frames->begin() + static_cast<std::ptrdiff_t>(i));
  }
  store(name, std::move(frames), frameRate, looped, flipX, flipY);
}

// Wraps the vector in a list of its own, so later appends to the animation cannot reach the
// caller's data.
void FlxAnimationController::add(const std::string& name, std::vector<int32_t> frames, double frameRate,
                                 bool looped, bool flipX, bool flipY) {
  add(name, std::make_shared<std::vector<int32_t>>(std::move(frames)), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                          const std::vector<int32_t>& indices, const std::string& postfix,
                                          int32_t frameRate, bool looped, bool flipX, bool flipY) {
  // Tested before the search so that a sprite without frames leaves the held animations as they
  // are.
  if (!hasFrameCollection()) return;
  auto list = std::make_shared<std::vector<int32_t>>();
  byIndicesHelper(*list, prefix, indices, postfix);
  // Goes straight to store(), since findSpriteFrame() returns only positions below the sprite's
  // frame count and the range filter in add() would find nothing to drop.
  store(name, std::move(list), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByStringIndices(const std::string& name, const std::string& prefix,
                                                const std::vector<std::string>& indices,
                                                const std::string& postfix, int32_t frameRate, bool looped,
                                                bool flipX, bool flipY) {
  if (!hasFrameCollection()) return;
  auto list = std::make_shared<std::vector<int32_t>>();
  byStringIndicesHelper(*list, prefix, indices, postfix);
  store(name, std::move(list), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByNames(const std::string& name, const std::vector<std::string>& frameNames,
                                        int32_t frameRate, bool looped, bool flipX, bool flipY) {
  if (!hasFrameCollection()) return;
  auto list = std::make_shared<std::vector<int32_t>>();
  byNamesHelper(*list, frameNames);
  store(name, std::move(list), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByPrefix(const std::string& name, const std::string& prefix, int32_t frameRate,
                                         bool looped, bool flipX, bool flipY) {
  if (!hasFrameCollection()) return;
  // The matching frames are held by reference here, then sorted by byPrefixHelper() before their
  // positions are taken, so the order of the collection does not decide the playing order.
  std::vector<Ref<FlxFrame>> found;
  findByPrefix(found, prefix);
  if (found.empty()) return;
  auto list = std::make_shared<std::vector<int32_t>>();
  byPrefixHelper(*list, found, prefix);
  store(name, std::move(list), frameRate, looped, flipX, flipY);
}

// The pointer is borrowed from the map entry. It stays valid for the append methods because the
// matching helpers they call do not change the map.
FlxAnimation* FlxAnimationController::appendTarget(const std::string& name) const {
  if (!hasFrameCollection()) return nullptr;
  auto found = _animations.find(name);
  if (found == _animations.end() || !found->second->frames) return nullptr;
  return found->second.get();
}

// Needs no frame collection, unlike the other append methods, because the indices are given
// directly and are checked only against the sprite's frame count. The list grows in place, so
// whatever shares it, such as an animation made from it by copyFrom(), sees the new entries too.
void FlxAnimationController::append(const std::string& name, const std::vector<int32_t>& frames) {
  auto found = _animations.find(name);
  if (found == _animations.end() || !found->second->frames) return;
  FlxSprite* s = _sprite.get();
  const int32_t numFrames = s ? s->numFrames : 0;
  for (int32_t index : frames) {
    if (index < numFrames) found->second->frames->push_back(index);
  }
}

void FlxAnimationController::appendByIndices(const std::string& name, const std::string& prefix,
                                             const std::vector<int32_t>& indices, const std::string& postfix) {
  if (FlxAnimation* anim = appendTarget(name)) byIndicesHelper(*anim->frames, prefix, indices, postfix);
}

void FlxAnimationController::appendByStringIndices(const std::string& name, const std::string& prefix,
                                                   const std::vector<std::string>& indices,
                                                   const std::string& postfix) {
  if (FlxAnimation* anim = appendTarget(name)) byStringIndicesHelper(*anim->frames, prefix, indices, postfix);
}

void FlxAnimationController::appendByNames(const std::string& name, const std::vector<std::string>& frameNames) {
  if (FlxAnimation* anim = appendTarget(name)) byNamesHelper(*anim->frames, frameNames);
}

void FlxAnimationController::appendByPrefix(const std::string& name, const std::string& prefix) {
  FlxAnimation* anim = appendTarget(name);
  if (!anim) return;
  std::vector<Ref<FlxFrame>> found;
  // Only the new matches are sorted. They follow the existing entries as a block and are not
  // merged with them, and a frame already in the list is added again.
  findByPrefix(found, prefix);
  if (!found.empty()) byPrefixHelper(*anim->frames, found, prefix);
}

// ---- matching frames

void FlxAnimationController::byIndicesHelper(std::vector<int32_t>& target, const std::string& prefix,
                                             const std::vector<int32_t>& indices, const std::string& postfix) {
  // Keeps the order and the repeats of the request: 2, 1, 2 gives the position of frame 2, then 1,
  // then 2 again. Numbers with no frame are left out, so the result can be shorter than the
  // request. Each number costs a scan of the frame list.
  for (int32_t number : indices) {
    const int32_t position = findSpriteFrame(prefix, number, postfix);
    if (position != -1) target.push_back(position);
  }
}

void FlxAnimationController::byStringIndicesHelper(std::vector<int32_t>& target, const std::string& prefix,
                                                   const std::vector<std::string>& indices,
                                                   const std::string& postfix) {
  std::vector<std::string> names;
  names.reserve(indices.size());
  // The texts are joined into exact names, so leading zeros count: "walk" with "3" looks for
  // "walk3" and does not find "walk0003", which byIndicesHelper() would match for the number 3.
  for (const std::string& text : indices) names.push_back(prefix + text + postfix);
  byNamesHelper(target, names);
}

void FlxAnimationController::byNamesHelper(std::vector<int32_t>& target,
                                           const std::vector<std::string>& frameNames) {
  if (!hasFrameCollection()) return;
  // The hash finds a frame by its name but does not tell its position, so each hit is looked up
  // once more in the frame list.
  const auto& hash = _sprite.get()->get_frames()->framesHash;
  for (const std::string& frameName : frameNames) {
    auto found = hash.find(frameName);
    if (found == hash.end()) continue;
    // A named frame missing from the list (a collection changed by hand)
    // is skipped like a missing name, never stored as position -1.
    const int32_t position = getFrameIndex(found->second.get());
    if (position != -1) target.push_back(position);
  }
}

void FlxAnimationController::byPrefixHelper(std::vector<int32_t>& target, std::vector<Ref<FlxFrame>>& frameList,
                                            const std::string& prefix) {
  if (frameList.empty()) return;
  // Lengths and offsets here are in UTF-16 units, not bytes, so they differ from std::string sizes
  // for names outside ASCII.
  const int32_t prefixLength = utf16::length(prefix);
  int32_t postfixLength = 0;
  // The ending is measured on the first frame only and applied to the whole list, so the names
  // should end alike. For prefix "walk" and "walk0001.png" the dot is at 8 of 12 units, giving a
  // postfix length of 4. The search starts after the prefix, so a dot inside the prefix is not
  // taken for the ending. Without a dot the length stays 0.
  if (const Ref<FlxFrame>& first = frameList.front(); first && first->name) {
    const int32_t dot = utf16::indexOf(*first->name, ".", prefixLength);
    if (dot != -1) postfixLength = utf16::length(*first->name) - dot;
  }
  // Reorders the caller's vector, which is why the callers pass a local one and not the
  // collection's own list.
  FlxFrame::sort(frameList, prefixLength, postfixLength);
  for (const Ref<FlxFrame>& f : frameList) target.push_back(getFrameIndex(f.get()));
}

void FlxAnimationController::findByPrefix(std::vector<Ref<FlxFrame>>& target, const std::string& prefix) {
  if (!hasFrameCollection()) return;
  // Collects matches in collection order. Frames without a name can never match and are skipped.
  for (const Ref<FlxFrame>& f : _sprite.get()->get_frames()->frames) {
    if (f && f->name && startsWith(*f->name, prefix)) target.push_back(f);
  }
}

int32_t FlxAnimationController::findSpriteFrame(const std::string& prefix, int32_t number,
                                                const std::string& postfix) {
  if (!hasFrameCollection()) return -1;
  FlxSprite* s = _sprite.get();
  const std::vector<Ref<FlxFrame>>& list = s->get_frames()->frames;
  // The sprite's count and the collection's size can differ, so the smaller one bounds the scan
  // and a returned position is valid for both.
  const int32_t count = std::min(s->numFrames, static_cast<int32_t>(list.size()));
  const int32_t prefixLength = utf16::length(prefix);
  const int32_t postfixLength = utf16::length(postfix);
  for (int32_t i = 0; i < count; ++i) {
    const FlxFrame* f = list[static_cast<size_t>(i)].get();
    if (!f || !f->name) continue;
    const std::string& n = *f->name;
    if (!startsWith(n, prefix) || !endsWith(n, postfix)) continue;
    // Reads the text between prefix and postfix as a number. For "walk0003.png" with "walk" and
    // ".png" that is units 4 to 8, "0003", which matches 3. Text that gives no number is passed
    // over, and the first match in list order wins.
    const std::optional<int32_t> read =
        parseInt(utf16::substring(n, prefixLength, utf16::length(n) - postfixLength));
    if (read && *read == number) return i;
  }
  return -1;
}

// Compares pointers, not names, so two frames with the same name keep separate positions. The scan
// is linear in the size of the list.
int32_t FlxAnimationController::getFrameIndex(const FlxFrame* frame) {
  if (!hasFrameCollection() || !frame) return -1;
  const std::vector<Ref<FlxFrame>>& list = _sprite.get()->get_frames()->frames;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == frame) return static_cast<int32_t>(i);
  }
  return -1;
}

// ---- playing

void FlxAnimationController::play(const std::optional<std::string>& animName, bool force, bool reversed,
                                  int32_t frame) {
  Ref<FlxAnimationController> keep(this);
  if (!animName) {
    // The local reference keeps the animation alive through stop(), whatever happens to `_curAnim`
    // meanwhile.
    if (Ref<FlxAnimation> old = _curAnim) old->stop();
    _curAnim = nullptr;
    return;
  }
  auto found = _animations.find(*animName);
  if (found == _animations.end()) return;
  // Held apart from the map and `_curAnim`, because a callback during play() may remove or replace
  // the animation and its flips are still read afterwards.
  Ref<FlxAnimation> next = found->second;
  // The old flips are recorded only when a differently named animation is replaced; otherwise they
  // count as false. Going from a flipped animation to one flipped the same way therefore leaves
  // the sprite alone, while replaying a flipped one marks it dirty again.
  bool oldFlipX = false, oldFlipY = false;
  if (_curAnim && _curAnim->name != animName) {
    oldFlipX = _curAnim->flipX;
    oldFlipY = _curAnim->flipY;
    _curAnim->stop();
  }
  // Set before the animation starts, because fireCallback() takes the name and position it reports
  // from `_curAnim`.
  _curAnim = next;
  next->play(force, reversed, frame);
  if (oldFlipX != next->flipX || oldFlipY != next->flipY) {
    if (FlxSprite* s = _sprite.get()) s->dirty = true;
  }
}

void FlxAnimationController::pause() {
  if (_curAnim) _curAnim->pause();
}

void FlxAnimationController::resume() {
  if (_curAnim) _curAnim->resume();
}

void FlxAnimationController::stop() {
  if (_curAnim) _curAnim->stop();
}

void FlxAnimationController::reset() {
  // The local reference keeps the animation alive until the call returns, even if a callback makes
  // another one current. finish() and reverse() do the same.
  if (Ref<FlxAnimation> a = _curAnim) a->reset();
}

void FlxAnimationController::finish() {
  if (Ref<FlxAnimation> a = _curAnim) a->finish();
}

void FlxAnimationController::reverse() {
  if (Ref<FlxAnimation> a = _curAnim) a->reverse();
}

void FlxAnimationController::randomFrame() {
  Ref<FlxAnimationController> keep(this);
  // The current animation is dropped before the frame is chosen, since update() would otherwise go
  // on advancing it and replace the random frame. The callback then reports no name.
  if (_curAnim) _curAnim->stop();
  _curAnim = nullptr;
  FlxSprite* s = _sprite.get();
  if (!s) return;
  // A sprite with 0 frames yields index 0, which set_frameIndex() ignores, so the stored index
  // stays as it was.
  set_frameIndex(randomInt(0, s->numFrames - 1));
}

void FlxAnimationController::followAngle() {
  FlxSprite* s = _sprite.get();
  // `_prerotated` is read without a null test: update() calls this only when it is set.
  if (!s || std::isnan(s->get_angle()) || _prerotated->rotations == 0) return;
  Ref<FlxPrerotatedAnimation> pre = _prerotated;
  pre->set_angle(s->get_angle());
}

// ---- management

bool FlxAnimationController::exists(const std::string& name) const { return _animations.count(name) != 0; }

Ref<FlxAnimation> FlxAnimationController::getByName(const std::string& name) const {
  auto found = _animations.find(name);
  return found == _animations.end() ? nullptr : found->second;
}

// Names come in the map's sorted order, not in the order they were added.
std::vector<std::string> FlxAnimationController::getNameList() const {
  std::vector<std::string> names;
  names.reserve(_animations.size());
  for (const auto& entry : _animations) names.push_back(entry.first);
  return names;
}

// Returns a snapshot holding its own references, so a caller can go on iterating while animations
// are added or removed.
std::vector<Ref<FlxAnimation>> FlxAnimationController::getAnimationList() const {
  std::vector<Ref<FlxAnimation>> list;
  list.reserve(_animations.size());
  for (const auto& entry : _animations) list.push_back(entry.second);
  return list;
}

void FlxAnimationController::remove(const std::string& name) {
  auto found = _animations.find(name);
  if (found == _animations.end()) return;
  // Keeps the animation alive past the erase, so it can be destroyed last, once neither the map
  // nor `_curAnim` leads to it.
  Ref<FlxAnimation> anim = found->second;
  _animations.erase(found);
  // A destroyed animation is never advanced or shown again.
  if (_curAnim == anim) _curAnim = nullptr;
  anim->destroy();
}

void FlxAnimationController::rename(const std::string& oldName, const std::string& newName) {
  auto found = _animations.find(oldName);
  if (found == _animations.end()) return;
  Ref<FlxAnimation> anim = found->second;
  // The name inside the animation and its map key must agree: play() finds by the key but compares
  // the inner name to tell whether another animation is being replaced.
  anim->name = newName;
  // Renaming to its own name keeps the entry (storing then erasing would lose it).
  if (oldName == newName) return;
  // An animation already held under the new name is displaced without being destroyed, as in
  // store(), so it can remain the current one.
  _animations[newName] = anim;
  _animations.erase(oldName);
}

FlxAnimationController* FlxAnimationController::copyFrom(FlxAnimationController* other) {
  // Copying from itself would destroy what it copies.
  if (!other || other == this) return this;
  Ref<FlxAnimationController> keep(this);
  Ref<FlxAnimationController> source(other);
  destroyAnimations();
  for (const Ref<FlxAnimation>& anim : source->getAnimationList()) {
    if (!anim->name) continue;
    // Goes through add(), so indices this sprite does not have are dropped: 0, 5 becomes 0 on a
    // sprite with 4 frames, and the source keeps both. When nothing is dropped, both controllers
    // share one list.
    add(*anim->name, anim->frames, anim->get_frameRate(), anim->looped, anim->flipX, anim->flipY);
  }
  if (source->_prerotated) createPrerotated(nullptr);
  if (source->_curAnim && source->_curAnim->name) play(source->_curAnim->name);
  // Comes after play(), which may show a frame of its own. The frame shown at the end is the
  // source's, wrapped to this sprite's frame count.
  set_frameIndex(source->get_frameIndex());
  return this;
}

void FlxAnimationController::createPrerotated(FlxAnimationController* controller) {
  Ref<FlxAnimationController> keep(this);
  // This destroys the named animations too, not just an earlier prerotated one, so named
  // animations have to be added after this call.
  destroyAnimations();
  // A given controller becomes the animation's owner and supplies the baked angle step from its
  // sprite. The result is still stored here, and its starting angle comes from this controller's
  // own sprite.
  FlxAnimationController* owner = controller ? controller : this;
  FlxSprite* ownerSprite = owner->_sprite.get();
  _prerotated = make<FlxPrerotatedAnimation>(owner, ownerSprite ? ownerSprite->bakedRotationAngle : 0);
  FlxSprite* s = _sprite.get();
  // Held locally so that the animation outlives set_angle() even if `_prerotated` is replaced
  // during it.
  Ref<FlxPrerotatedAnimation> pre = _prerotated;
  pre->set_angle(s ? s->get_angle() : 0);
}

void FlxAnimationController::clearPrerotated() {
  if (_prerotated) _prerotated->destroy();
  _prerotated = nullptr;
}

void FlxAnimationController::clearAnimations() {
  // Taken out first: destroying runs no callbacks, but the map is new
  // before anything of the old one is touched.
  std::map<std::string, Ref<FlxAnimation>, std::less<>> old;
  old.swap(_animations);
  // Forgotten before the loop, so a destroyed animation cannot be reached as the current one.
  _curAnim = nullptr;
  for (auto& entry : old) entry.second->destroy();
}

void FlxAnimationController::destroyAnimations() {
  clearAnimations();
  clearPrerotated();
}

// The animations go first, then the callbacks, then the sprite. With the sprite reference gone,
// set_frameIndex() only returns the stored index and searches find nothing. A second call has
// nothing left to destroy.
void FlxAnimationController::destroy() {
  destroyAnimations();
  callback = nullptr;
  finishCallback = nullptr;
  _sprite = nullptr;
}

// Reports the position in the animation and the index in the sprite's list. An animation over
// frames 8, 9, 10 at position 1 gives its name, 1 and 9; with no current animation the same frame
// gives no name, 9 and 9.
void FlxAnimationController::fireCallback() {
  if (!callback) return;
  // A copy: the callback may replace or clear itself.
  FlxAnimationFrameCallback call = callback;
  // Copies too: the callback may destroy the animation it is told about.
  const std::optional<std::string> name = _curAnim ? _curAnim->name : std::nullopt;
  call(name, _curAnim ? _curAnim->get_curFrame() : frameIndex_, frameIndex_);
}

void FlxAnimationController::fireFinishCallback(const std::optional<std::string>& name) {
  if (!finishCallback) return;
  FlxAnimationFinishCallback call = finishCallback;
  // The reference passed in may point into the animation itself, so the callback gets a string
  // that does not depend on it.
  const std::optional<std::string> nameCopy = name;  // the animation may be destroyed meanwhile
  call(nameCopy);
}

// ---- properties

Ref<FlxAnimation> FlxAnimationController::set_curAnim(Ref<FlxAnimation> anim) {
  Ref<FlxAnimationController> keep(this);
  // Assigning the animation that is already current does not restart it. Null stops the current
  // one and leaves none.
  if (anim != _curAnim) {
    if (_curAnim) _curAnim->stop();
    if (anim) anim->play();
  }
  _curAnim = anim;
  return anim;
}

// Wraps too large an index: with 6 frames, 8 becomes 2. A negative index turns into a huge
// unsigned value and so takes the division as well, but the remainder keeps its sign, so -1 stays
// -1 and the sprite gets no frame.
int32_t FlxAnimationController::set_frameIndex(int32_t index) {
  FlxSprite* s = _sprite.get();
  // Without frames nothing is stored and no callback fires; the caller gets the old index. The
  // count test also keeps the remainder below from dividing by zero.
  if (!s || !s->get_frames() || s->numFrames <= 0) return frameIndex_;
  Ref<FlxAnimationController> keep(this);
  // An index already within the frames, as an animation's are, needs no
  // division.
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(s->numFrames)) index %= s->numFrames;
  // Outside the collection's list (a negative index, or a collection
  // emptied since the sprite counted it) the sprite gets no frame and shows
  // its first one.
  const std::vector<Ref<FlxFrame>>& list = s->get_frames()->frames;
  s->set_frame(index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                      : Ref<FlxFrame>());
  // Stored before the callback fires, because fireCallback() reads it from here.
  frameIndex_ = index;
  fireCallback();
  // Read again from the field, not from `index`, since the callback may have set another frame.
  return frameIndex_;
}

// Asks the sprite for the frame it holds and does not go through the stored index, so the two can
// differ if the sprite's frame was set elsewhere.
std::optional<std::string> FlxAnimationController::get_frameName() const {
  FlxSprite* s = _sprite.get();
  return s && s->get_frame() ? s->get_frame()->name : std::nullopt;
}

std::optional<std::string> FlxAnimationController::set_frameName(const std::optional<std::string>& value) {
  if (!value || !hasFrameCollection()) return value;
  Ref<FlxAnimationController> keep(this);
  const auto& hash = _sprite.get()->get_frames()->framesHash;
  auto found = hash.find(*value);
  // An unknown name returns before the current animation is touched, so that animation keeps
  // playing.
  if (found == hash.end()) return value;
  // Holds the frame itself, as the hash entry could be gone by the time stop() returns.
  Ref<FlxFrame> stored = found->second;
  if (_curAnim) {
    _curAnim->stop();
    _curAnim = nullptr;
  }
  if (stored) set_frameIndex(getFrameIndex(stored.get()));
  return value;
}

std::optional<std::string> FlxAnimationController::get_name() const {
  return _curAnim ? _curAnim->name : std::nullopt;
}

std::optional<std::string> FlxAnimationController::set_name(const std::optional<std::string>& value) {
  // Uses the default arguments, so the start is not forced, and assigning no name stops and
  // forgets the current animation.
  play(value);
  return value;
}

// Returns the value asked for even when there is no current animation, in which case get_paused()
// still reads false.
bool FlxAnimationController::set_paused(bool value) {
  if (_curAnim) {
    if (value) _curAnim->pause();
    else _curAnim->resume();
  }
  return value;
}

// Only true has an effect; assigning false does not restart a finished animation.
bool FlxAnimationController::set_finished(bool value) {
  if (value) finish();
  return value;
}

// The count kept by the sprite, the same limit add() and append() check against, not the size of
// the collection's list.
int32_t FlxAnimationController::get_frames() const {
  FlxSprite* s = _sprite.get();
  return s ? s->numFrames : 0;
}

// ---- access by name

BT_REFLECT(FlxAnimationController, "engine.animation.FlxAnimationController") {
  c.scriptable();
  c.ctor<FlxSprite*>();
  c.property("curAnim", [](FlxAnimationController& ac) { return Ref<FlxAnimation>(ac._curAnim); },
             [](FlxAnimationController& ac, Ref<FlxAnimation> v) { ac.set_curAnim(std::move(v)); });
  // The raw field is registered beside the accessors. Writing it directly changes the index
  // without showing a frame or firing the callback, both of which set_frameIndex() does.
  c.property("frameIndex", &FlxAnimationController::get_frameIndex, &FlxAnimationController::set_frameIndex, &FlxAnimationController::frameIndex_);
  c.property("frameName", &FlxAnimationController::get_frameName, &FlxAnimationController::set_frameName);
  c.property("name", &FlxAnimationController::get_name, &FlxAnimationController::set_name);
  c.property("paused", &FlxAnimationController::get_paused, &FlxAnimationController::set_paused);
  c.property("finished", &FlxAnimationController::get_finished, &FlxAnimationController::set_finished);
  c.property("frames", &FlxAnimationController::get_frames);
  c.field("callback", &FlxAnimationController::callback);
  c.field("finishCallback", &FlxAnimationController::finishCallback);
  // Registered without a setter, unlike "curAnim" above, whose setter stops the old animation and
  // starts the new one.
  c.property("_curAnim", [](FlxAnimationController& ac) { return Ref<FlxAnimation>(ac._curAnim); });
  c.property("_prerotated", [](FlxAnimationController& ac) { return ac._prerotated; });
  using AddByIndex = void (FlxAnimationController::*)(const std::string&, std::vector<int32_t>, double, bool, bool, bool);
  // The cast picks the overload taking a plain vector, since the name alone would be ambiguous.
  c.method("add", static_cast<AddByIndex>(&FlxAnimationController::add), defaults(30.0, true, false, false));
  // Member pointers do not carry C++ default arguments, so the values are repeated here and must
  // be kept equal to the header's. The list covers the trailing parameters and goes further than
  // the header: by name, the indices and the postfix can be left out too.
  c.method("addByIndices", &FlxAnimationController::addByIndices, defaults(std::vector<int32_t>(), "", 30, true, false, false));
  c.method("addByStringIndices", &FlxAnimationController::addByStringIndices, defaults(std::vector<std::string>(), "", 30, true, false, false));
  c.method("addByNames", &FlxAnimationController::addByNames, defaults(std::vector<std::string>(), 30, true, false, false));
  c.method("addByPrefix", &FlxAnimationController::addByPrefix, defaults(30, true, false, false));
  c.method("append", &FlxAnimationController::append, defaults(std::vector<int32_t>()));
  c.method("appendByIndices", &FlxAnimationController::appendByIndices, defaults(std::vector<int32_t>(), ""));
  c.method("appendByStringIndices", &FlxAnimationController::appendByStringIndices, defaults(std::vector<std::string>(), ""));
  c.method("appendByNames", &FlxAnimationController::appendByNames, defaults(std::vector<std::string>()));
  c.method("appendByPrefix", &FlxAnimationController::appendByPrefix);
  c.method("findSpriteFrame", &FlxAnimationController::findSpriteFrame);
  c.method("getFrameIndex", &FlxAnimationController::getFrameIndex);
  c.method("play", &FlxAnimationController::play);
  c.method("pause", &FlxAnimationController::pause);
  c.method("resume", &FlxAnimationController::resume);
  c.method("stop", &FlxAnimationController::stop);
  c.method("reset", &FlxAnimationController::reset);
  c.method("finish", &FlxAnimationController::finish);
  c.method("reverse", &FlxAnimationController::reverse);
  c.method("randomFrame", &FlxAnimationController::randomFrame);
  c.method("update", &FlxAnimationController::update);
  c.method("exists", &FlxAnimationController::exists);
  c.method("getByName", &FlxAnimationController::getByName);
  c.method("getNameList", &FlxAnimationController::getNameList);
  c.method("getAnimationList", &FlxAnimationController::getAnimationList);
  c.method("remove", &FlxAnimationController::remove);
  c.method("rename", &FlxAnimationController::rename);
  c.method("copyFrom", &FlxAnimationController::copyFrom);
  c.method("createPrerotated", &FlxAnimationController::createPrerotated);
  c.method("clearPrerotated", &FlxAnimationController::clearPrerotated);
  c.method("clearAnimations", &FlxAnimationController::clearAnimations);
  c.method("destroyAnimations", &FlxAnimationController::destroyAnimations);
  c.method("destroy", &FlxAnimationController::destroy);
  c.method("fireCallback", &FlxAnimationController::fireCallback);
  c.method("fireFinishCallback", &FlxAnimationController::fireFinishCallback);
  c.implements<IFlxDestroyable>();
}
