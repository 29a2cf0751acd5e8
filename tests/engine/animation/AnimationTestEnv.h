#pragma once
// Sprites for animation tests: a sheet of named one-pixel frames, and a log
// of the frame and finish callbacks in the order they came.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../SpriteTestEnv.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"

class AnimationTestEnv : public SpriteTestEnv {
 protected:
  // A collection of frames one pixel wide, side by side, named in order.
  static Ref<FlxFramesCollection> sheet(const std::vector<std::string>& names) {
    const int w = static_cast<int>(names.size());
    Ref<FlxGraphic> g = FlxG::bitmap->create(w > 0 ? w : 1, 1, 0xFF000000u, true);
    auto collection = make<FlxFramesCollection>(g, FlxFrameCollectionType::IMAGE);
    for (int i = 0; i < w; ++i) {
      auto f = make<FlxFrame>(g);
      f->name = names[static_cast<size_t>(i)];
      f->sourceSize->set(1, 1);
      f->set_frame(FlxRect::get(i, 0, 1, 1));
      collection->pushFrame(f);
    }
    return collection;
  }
  static Ref<FlxFramesCollection> sheet(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("f" + std::to_string(i));
    return sheet(names);
  }
  static Ref<FlxSprite> spriteWith(const Ref<FlxFramesCollection>& frames) {
    auto s = make<FlxSprite>();
    s->set_frames(frames);
    return s;
  }

  // Records callbacks as text: "frame <name> <number> <index>" and "finish <name>".
  void listen(FlxAnimationController& c) {
    c.callback = [this](const std::optional<std::string>& name, int32_t number, int32_t index) {
      log.push_back("frame " + name.value_or("-") + " " + std::to_string(number) + " " + std::to_string(index));
    };
    c.finishCallback = [this](const std::optional<std::string>& name) {
      log.push_back("finish " + name.value_or("-"));
    };
  }

  // The frame the sprite shows, as its position in the sheet.
  static int shownIndex(FlxSprite& s) {
    for (size_t i = 0; i < s.get_frames()->frames.size(); ++i) {
      if (s.get_frames()->frames[i] == s.get_frame()) return static_cast<int>(i);
    }
    return -1;
  }

  std::vector<std::string> log;
};
