#pragma once
// A sprite's named animations and the one playing: builds them from the
// sprite's frame collection (by frame indices, by numbered or exact frame
// names, by name prefix), plays one at a time, and turns its position into
// the sprite's shown frame (`frameIndex`). It also holds the sprite's
// prerotated animation, which picks a baked rotation frame from the angle.
//
// Lookups by name fail silently: names not held, frames not found,
// out-of-range indices and a sprite without frames change nothing and log
// nothing.
//
// The sprite owns its controller; the controller refers back to the sprite
// weakly and owns its animations (removing one destroys it). Callbacks may
// play, remove or destroy anything, the sprite included: every operation
// that can call back keeps itself and the animation it drives alive until it
// returns, and reads the sprite afresh after each call. The per-frame
// `update` holds nothing: it reads nothing of the controller after the
// animation's step, and the step that can call back holds the animation,
// the frame hand-over (`set_frameIndex`) the controller.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxPrerotatedAnimation.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxFrame;
class FlxSprite;

// (animation name or none, its position or the frame index, frame index).
using FlxAnimationFrameCallback =
    std::function<void(const std::optional<std::string>& name, int32_t frameNumber, int32_t frameIndex)>;
using FlxAnimationFinishCallback = std::function<void(const std::optional<std::string>& name)>;

class FlxAnimationController : public Object, public IFlxDestroyable {
  BT_CLASS(FlxAnimationController, Object)

 public:
  explicit FlxAnimationController(FlxSprite* sprite);
  ~FlxAnimationController() override;

  // First, together: what the per-frame update and the frame hand-over read.
  Ref<FlxAnimation> _curAnim;
  Weak<FlxSprite> _sprite;

 private:
  // Written by set_frameIndex, which also shows the frame on the sprite, and
  // by the plain by-name store.
  int32_t frameIndex_ = -1;

 public:
  // Index into the sprite's frame list of the frame shown.
  int32_t get_frameIndex() const { return frameIndex_; }
  FlxAnimationFrameCallback callback;
  FlxAnimationFinishCallback finishCallback;

  std::map<std::string, Ref<FlxAnimation>, std::less<>> _animations;
  Ref<FlxPrerotatedAnimation> _prerotated;

  // ---- building (frame rates: `add` takes a float, the others whole numbers)
  void add(const std::string& name, FlxAnimationFrames frames, double frameRate = 30, bool looped = true,
           bool flipX = false, bool flipY = false);
  void add(const std::string& name, std::vector<int32_t> frames, double frameRate = 30, bool looped = true,
           bool flipX = false, bool flipY = false);
  void addByIndices(const std::string& name, const std::string& prefix, const std::vector<int32_t>& indices,
                    const std::string& postfix, int32_t frameRate = 30, bool looped = true, bool flipX = false,
                    bool flipY = false);
  void addByStringIndices(const std::string& name, const std::string& prefix,
                          const std::vector<std::string>& indices, const std::string& postfix,
                          int32_t frameRate = 30, bool looped = true, bool flipX = false, bool flipY = false);
  void addByNames(const std::string& name, const std::vector<std::string>& frameNames, int32_t frameRate = 30,
                  bool looped = true, bool flipX = false, bool flipY = false);
  void addByPrefix(const std::string& name, const std::string& prefix, int32_t frameRate = 30,
                   bool looped = true, bool flipX = false, bool flipY = false);

  void append(const std::string& name, const std::vector<int32_t>& frames);
  void appendByIndices(const std::string& name, const std::string& prefix, const std::vector<int32_t>& indices,
                       const std::string& postfix);
  void appendByStringIndices(const std::string& name, const std::string& prefix,
                             const std::vector<std::string>& indices, const std::string& postfix);
  void appendByNames(const std::string& name, const std::vector<std::string>& frameNames);
  void appendByPrefix(const std::string& name, const std::string& prefix);

  // ---- matching frames (positions in the sprite's frame list)
  void byIndicesHelper(std::vector<int32_t>& target, const std::string& prefix,
                       const std::vector<int32_t>& indices, const std::string& postfix);
  void byStringIndicesHelper(std::vector<int32_t>& target, const std::string& prefix,
                             const std::vector<std::string>& indices, const std::string& postfix);
  void byNamesHelper(std::vector<int32_t>& target, const std::vector<std::string>& frameNames);
  // Sorts `frameList` by the number after the prefix and pushes positions.
  void byPrefixHelper(std::vector<int32_t>& target, std::vector<Ref<FlxFrame>>& frameList,
                      const std::string& prefix);
  void findByPrefix(std::vector<Ref<FlxFrame>>& target, const std::string& prefix);
  // First frame named prefix + (text reading as `number`) + postfix; -1 when none.
  int32_t findSpriteFrame(const std::string& prefix, int32_t number, const std::string& postfix);
  // Position of this very frame in the sprite's frame list; -1 when absent.
  int32_t getFrameIndex(const FlxFrame* frame);

  // ---- playing
  // None stops and forgets the current animation; a name not held changes nothing.
  void play(const std::optional<std::string>& animName, bool force = false, bool reversed = false,
            int32_t frame = 0);
  void pause();
  void resume();
  void stop();
  void reset();
  void finish();
  void reverse();
  void randomFrame();
  void update(double elapsed) {
    if (FlxAnimation* a = _curAnim.get()) {
      a->update(elapsed);
    } else if (_prerotated) {
      followAngle();
    }
  }

  // ---- management
  bool exists(const std::string& name) const;
  Ref<FlxAnimation> getByName(const std::string& name) const;
  std::vector<std::string> getNameList() const;
  std::vector<Ref<FlxAnimation>> getAnimationList() const;
  void remove(const std::string& name);
  void rename(const std::string& oldName, const std::string& newName);
  FlxAnimationController* copyFrom(FlxAnimationController* other);
  void createPrerotated(FlxAnimationController* controller = nullptr);
  void clearPrerotated();
  void clearAnimations();
  void destroyAnimations();
  void destroy() override;
  void fireCallback();
  void fireFinishCallback(const std::optional<std::string>& name);

  // ---- properties
  FlxAnimation* get_curAnim() const { return _curAnim.get(); }
  Ref<FlxAnimation> set_curAnim(Ref<FlxAnimation> anim);
  int32_t set_frameIndex(int32_t index);
  std::optional<std::string> get_frameName() const;
  std::optional<std::string> set_frameName(const std::optional<std::string>& value);
  std::optional<std::string> get_name() const;
  std::optional<std::string> set_name(const std::optional<std::string>& value);
  bool get_paused() const { return _curAnim ? _curAnim->paused : false; }
  bool set_paused(bool value);
  bool get_finished() const { return _curAnim ? _curAnim->finished : true; }
  bool set_finished(bool value);
  int32_t get_frames() const;

 private:
  // Stores a new animation unless its list is empty.
  void store(const std::string& name, FlxAnimationFrames frames, double frameRate, bool looped, bool flipX,
             bool flipY);
  // The held animation when the sprite has a frame collection; else null.
  FlxAnimation* appendTarget(const std::string& name) const;
  bool hasFrameCollection() const;
  // Keeps the prerotated animation in step with the sprite's angle; an angle
  // that cannot choose a picture (NaN, no rotations) keeps the one shown.
  void followAngle();
};
