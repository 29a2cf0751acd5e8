#pragma once
// A small modal box over a screen: a message on a grey panel with rounded
// corners inside a black one, and an accept and a cancel button. A click
// runs that button's callback, then the box closes itself; there is no
// keyboard answer. Told to accept at once, it runs the accept callback and
// closes without building anything. A callback runs at most once: after the
// first answer both buttons are dead (two clicks in the frame the close
// waits for do not answer twice).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "source/screens/MusicBeatSubstate.h"

class FlxButton;
class FlxSprite;
class FlxText;

class Prompt : public MusicBeatSubstate {
  BT_CLASS(Prompt, MusicBeatSubstate)

 public:
  using Callback = std::function<void()>;

  Prompt(const std::optional<std::string>& message, int32_t initialChoice = 0, Callback onAccept = nullptr,
         Callback onCancel = nullptr, bool acceptAtOnce = false,
         const std::optional<std::string>& acceptLabel = std::string("OK"),
         const std::optional<std::string>& cancelLabel = std::string("CANCEL"));

  int32_t selected = 0;
  Callback okc;
  Callback cancelc;
  std::string theText;
  bool goAnyway = false;
  Ref<FlxSprite> panel;
  Ref<FlxSprite> panelbg;
  Ref<FlxButton> buttonAccept;
  Ref<FlxButton> buttonNo;
  Ref<FlxText> messageText;
  int32_t cornerSize = 10;

  void create() override;

  // A `width` × `height` bitmap of `color` with its four corners rounded.
  void makeSelectorGraphic(FlxSprite& sprite, int32_t width, int32_t height, uint32_t color);
  // One rounded corner (top-left, mirrored by the flags) of `color`.
  void drawCircleCornerOnSelector(FlxSprite& sprite, bool flipX, bool flipY, uint32_t color);

 private:
  void answer(const Callback& chosen);
  bool answered_ = false;
};
