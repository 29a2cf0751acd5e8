#pragma once
// One on-screen line of script diagnostics. A line stands at the top left,
// fixed on the screen, for 6 seconds, fades out during its last second, then
// takes itself out of its group (its slot left empty) and is destroyed.
//
// The lines keep to their part of the screen: from its top (or from just
// below the frame-rate box while that is shown, so that no line is under
// it) down kScreenShare of the screen's height. The list follows the box
// as it is shown or hidden.
//
// A line stays inside the screen: a text wider than the room from its x to
// kRightMargin short of the right edge wraps there, and past kMaxRows rows
// it is cut with "...". It is drawn on a half-transparent black backing
// (the frame-rate box's), so it reads over the time bar or anything else.
//
// `stack` is how the song screen shows a new line: every living line moves
// down by the new line's height (20 pixels a row) and the new one goes on
// top. A group that receives lines never holds more than `kMaxSlots` slots,
// and a line pushed past the bottom of the list's part goes (the oldest
// first): lines and empty slots that would drift past the last one are
// dropped, so a script printing every frame keeps the group (and the
// screen) bounded.
//
// `show` is what the song screen calls: it also bounds the flow. A text a
// living line already shows is counted on that line ("... (N times)"), which
// stands 6 seconds more; past kLinesPerSecond new lines in one second of the
// game's clock, the rest of that second are counted on one line saying how
// many were not shown. A count is laid out once a frame, when drawn.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/group/FlxTypedGroup.h"
#include "engine/text/FlxText.h"
#include "platform/geom/Rectangle.h"

class DebugLuaText : public FlxText {
  BT_CLASS(DebugLuaText, FlxText)

 public:
  static constexpr double kLifetime = 6;
  static constexpr double kLineStep = 20;
  static constexpr int32_t kMaxSlots = 35;
  static constexpr double kRightMargin = 10;
  static constexpr int32_t kMaxRows = 3;
  static constexpr int32_t kLinesPerSecond = 60;
  // The backing's colour (ARGB).
  static constexpr uint32_t kBacking = 0x99000000u;
  // The list's top without the frame-rate box, the room left between the
  // box and the first line, and the share of the screen's height the list
  // takes (half: one-row lines, 18 of them, or six of three rows).
  static constexpr double kTop = 10;
  static constexpr double kBelowBox = 4;
  static constexpr double kScreenShare = 0.5;

  // Where the frame-rate box covers the screen, in the game's coordinates,
  // while it is shown; nothing while it is hidden. Set by the program (null,
  // the default: no box).
  static std::optional<platform::Rectangle> (*frameRateBox)();
  // Test seam: told of each new line `stack` puts on a list (null, the
  // default: nobody).
  static void (*stackedHook)(const DebugLuaText& line);
  // The list's part of the screen now: its top and its bottom.
  static double listTop();
  static double listBottom();

  DebugLuaText(const std::string& text, FlxTypedGroup<DebugLuaText>* parentGroup);
  ~DebugLuaText() override;

  // Seconds the line has left.
  double disableTime = kLifetime;

  FlxTypedGroup<DebugLuaText>* get_parentGroup() const { return parentGroup_.get(); }
  // The message the line stands for (its text may be wrapped, cut or
  // carry a count), the times it came after the first, and the rows drawn.
  const std::string& message() const { return message_; }
  int32_t repeats() const { return repeats_; }
  int32_t rows() const { return rows_; }

  // Lays out a count that changed since (done once a frame, when drawn: a
  // line counted thousands of times a frame is laid out once).
  void settle();

  void update(double elapsed) override;
  void draw() override;
  void destroy() override;

  // Shows `text` as the newest line of `group` (see the file comment).
  static Ref<DebugLuaText> stack(FlxTypedGroup<DebugLuaText>& group, const std::string& text);
  // Shows `text` on `group` within the flow bound, `nowMs` being the game's
  // clock (see the file comment). Answers the line that shows it or counts it.
  static Ref<DebugLuaText> show(FlxTypedGroup<DebugLuaText>& group, const std::string& text, int64_t nowMs);

 private:
  // Lays `shown` out within the room and at most `maxRows` rows.
  void fit(const std::string& shown, int32_t maxRows);
  // One more showing of the same message, or of the lines not shown: the
  // line stands its whole life again and shows the count when settled.
  void countAgain();
  static std::string droppedLine(int64_t dropped);
  // The height the line takes in the list: its rows, or its picture when
  // that is taller.
  double listHeight();

  // The group holds the line; the line only observes the group.
  Weak<FlxTypedGroup<DebugLuaText>> parentGroup_;
  std::string message_;
  int32_t repeats_ = 0;
  int32_t rows_ = 1;
  bool countsDropped_ = false;  // the line that counts lines not shown
  int64_t dropped_ = 0;
  bool countChanged_ = false;
  // How far below the list's top the line stands, and the top it was last
  // placed under.
  double offset_ = 0;
  double placedTop_ = kTop;
  Ref<FlxSprite> backing_;

  friend struct DebugLineFlow;
};
