#pragma once
// One note of a chart, or one piece of a held note (a hold piece), as a
// sprite. A note loads its own skin (the chart's note atlas, the pixel
// sheets on pixel stages, or the 40 × 40 picture of the chart editor),
// applies the effects of its note type, and every frame works out from the
// song clock whether it can be hit, has come too late or, for the
// opponent, whether its time has come. Moving, judging and removing notes
// belong to the song screen.
//
// `prevNote` shares ownership of the note before it: an opponent's head
// note is destroyed when it is hit while its first hold piece still reads
// its `wasGoodHit`. A note that is its own previous note does not hold
// itself (that would keep it alive forever); `destroy` lets go of the link.
// Letting go of a chain frees its notes one after another, never one inside
// another's destructor, so a chart of any length is freed in constant stack.
//
// The pieces of a hold share their head's `colorSwap`: a shift written to
// one of them colours the whole hold.
//
// A lane outside 0 to 3 (the chart editor's event markers carry -1) never
// indexes a per-lane table: colours and animation names read as none.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/FlxSprite.h"
#include "runtime/ReflectDecl.h"

class ColorSwap;
class FlxRect;

class Note : public FlxSprite {
  BT_CLASS(Note, FlxSprite)

 public:
  // What one chart may make. A note is about 9.5 KB (its sprite and its own
  // colour shift): kMaxChartNotes keep a chart's notes within about 200 MB.
  // Playable charts hold far fewer (a five-minute song at 16 notes a second
  // makes 4 800); the notes past it are left out, with one diagnostic
  // (400 000 notes took 3.7 GB). A hold piece is a sprite of its own, about
  // 6 KB with the colours it shares with its hold: kMaxChartHoldPieces keep
  // what a chart's holds take within about 60 MB (a three-minute song at 200
  // beats a minute with every lane of one side held throughout makes 9 600);
  // a chart past it keeps its notes and loses the rest of its holds.
  static constexpr size_t kMaxChartNotes = 20000;
  static constexpr int64_t kMaxChartHoldPieces = 10000;

  static double swagWidth;
  static int32_t PURP_NOTE;
  static int32_t BLUE_NOTE;
  static int32_t GREEN_NOTE;
  static int32_t RED_NOTE;
  // The statics back to their values (program start, tests).
  static void initClass();

  Note(double strumTime, int32_t noteData, const Ref<Note>& prevNote = nullptr, bool sustainNote = false,
       bool inEditor = false);
  ~Note() override;

  double strumTime = 0;
  bool mustPress = false;
  int32_t noteData = 0;
  bool canBeHit = false;
  bool tooLate = false;
  bool wasGoodHit = false;
  bool ignoreNote = false;
  bool hitByOpponent = false;
  bool noteWasHit = false;
  double sustainLength = 0;
  bool isSustainNote = false;
  std::string eventName;
  int32_t eventLength = 0;
  std::string eventVal1;
  std::string eventVal2;
  Ref<ColorSwap> colorSwap;
  bool inEditor = false;
  bool gfNote = false;
  double earlyHitMult = 0.5;
  // A hold piece is drawn this long (ms) after the moment of the hold it
  // stands for, and may be hit from that moment on: a player who holds the
  // key for the charted length takes every piece, the last one too.
  double holdLead = 0;
  bool noteSplashDisabled = false;
  std::optional<std::string> noteSplashTexture;
  double noteSplashHue = 0;
  double noteSplashSat = 0;
  double noteSplashBrt = 0;
  double offsetX = 0;
  double offsetY = 0;
  double offsetAngle = 0;
  double multAlpha = 1;
  bool copyX = true;
  bool copyY = true;
  bool copyAngle = true;
  bool copyAlpha = true;
  double hitHealth = 0.023;
  double missHealth = 0.0475;
  std::string rating = "unknown";
  double ratingMod = 0;
  bool ratingDisabled = false;
  bool noAnimation = false;
  bool hitCausesMiss = false;
  double distance = 2000;
  bool hitsoundDisabled = false;
  double lastNoteOffsetXForPixelAutoAdjusting = 0;
  double lastNoteScaleToo = 1;
  double originalHeightForCalcs = 6;

  // The note before this one (the note itself when it was made without one;
  // none once a script stored something that is not a note).
  Note* get_prevNote() const { return prevIsSelf_ ? const_cast<Note*>(this) : prevNote_.get(); }
  void set_prevNote(const Ref<Note>& value);

  const std::optional<std::string>& get_noteType() const { return noteType_; }
  std::optional<std::string> set_noteType(std::optional<std::string> value);
  const std::optional<std::string>& get_texture() const { return texture_; }
  std::optional<std::string> set_texture(std::optional<std::string> value);

  void reloadNote(const std::optional<std::string>& prefix = std::nullopt,
                  const std::optional<std::string>& texture = std::nullopt,
                  const std::optional<std::string>& suffix = std::nullopt);
  void loadNoteAnims();
  void loadPixelNoteAnims();

  void update(double elapsed) override;
  void destroy() override;

  // Clips the note to a rectangle of its frame pixels. The song screen trims
  // hold pieces every frame: the rectangle it set last is reused while it is
  // still the note's, so trimming allocates nothing. A hold's piece has its
  // rectangle and the frame it is cut into from when it is made (the chart's
  // reading), so its first trim allocates nothing either.
  void trimTo(double x, double y, double width, double height);

  // Whether the animation playing is a hold's end piece (its name ends
  // with "end").
  bool showsHoldEnd() const;
  // Where a hold piece scrolling downwards is drawn, from its place `y` on
  // the note line, so that the hold meets its receptor: the end piece is
  // lifted by the chart's beat (`beatMs`) and `speed` and then by
  // `endPieceShift`, every piece moved by half a note less the speed's share
  // and by the chart's tempo (`bpm`).
  double downscrollHoldY(double y, double speed, double beatMs, double bpm, double endPieceShift) const;

  // The lane's colour name ("purple", "blue", "green", "red"), empty for a
  // lane outside 0 to 3.
  static std::string_view colorName(int32_t lane);

 private:
  Ref<Note> prevNote_;
  bool prevIsSelf_ = false;
  std::optional<std::string> noteType_;
  std::optional<std::string> texture_;
  Ref<FlxRect> trimRect_;
  // The rectangle the first trim takes, until then never shown to anyone.
  Ref<FlxRect> trimRectAhead_;

  // The user's colour shift of this note's lane into `colorSwap`.
  void applyLaneColours();
};
