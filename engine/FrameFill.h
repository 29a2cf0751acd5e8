#pragma once
// What one frame may fill, whoever drew it. Drawing costs by the pixels
// filled, not by the objects: the software renderer fills a few dozen
// screens of pixels a frame at most, and one sprite scaled twenty times over
// covers the view, so a thousand of them hold every frame for a second. Every
// quad and triangle a camera takes is counted as it is queued: its box after
// the draw's matrix, clipped to the camera's view, at the camera's zoom (so
// a sprite that covers the view fills one screen at any scale or zoom). One
// that would take the frame past the bound is not drawn, nor is anything
// after it that would; the first such cut of a screen writes one line.
//
// Objects that untrusted content made (a script's sprites and texts, an
// editor's labels of a file's values: `FlxSprite::set_madeByContent`) draw
// within a share of the same count, so that what they fill never leaves the
// screen's own objects without room. The share is counted by the same
// admission as everything else while a `ContentDraws` scope is open.
//
// The engine leaves a frame unbounded; the game sets the bound in screens of
// its size, and the game loop starts each frame's count and each screen's
// line. Main-thread only; the count is a few multiplications a draw and
// never allocates.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class FlxCamera;
namespace platform {
class Matrix;
}  // namespace platform

class FrameFill {
 public:
  // The most a frame may fill, and of it what content's objects may, in
  // screens of the game's size (FlxG::width × FlxG::height); 0 leaves the
  // frame (or content's share of it) unbounded.
  static void setScreens(int64_t all, int64_t content);
  static int64_t screens() { return screens_; }
  static int64_t contentScreens() { return contentScreens_; }
  // Those bounds in pixels, for the game's size now; 0 when unbounded.
  static int64_t bound();
  static int64_t contentBound();

  // Starts the count of a new frame (the game loop, before drawing).
  static void newFrame() {
    ++frames_;
    filled_ = 0;
    contentFilled_ = 0;
  }
  // A new screen: its first cut writes its line again.
  static void newScreen() { said_ = saidContent_ = false; }

  // Whether a quad of `width` × `height` pixels placed by `matrix` on
  // `camera` may be drawn; counted when it may.
  static bool admitQuad(const FlxCamera& camera, double width, double height, const platform::Matrix& matrix);
  // The same for a mesh at (x, y) on `camera` (indices in threes; an empty
  // list takes the vertices in threes).
  static bool admitTriangles(const FlxCamera& camera, std::span<const double> vertices,
                             std::span<const int32_t> indices, double x, double y);
  // Whether `pixels` more would still be admitted now (nothing is counted):
  // a draw that must first make what it shows asks before making it.
  static bool fits(int64_t pixels);

  // What a box of `width` × `height` pixels placed by `matrix` fills on
  // `camera`: its bounding box clipped to the view (at most its own area),
  // at the camera's zoom.
  static int64_t quadPixels(const FlxCamera& camera, double width, double height, const platform::Matrix& matrix);
  // At most what a box of `width` × `height` pixels, wherever it lies,
  // fills on `camera` (its area at the zoom, at most the view's).
  static int64_t boxPixelsAtMost(const FlxCamera& camera, double width, double height);

  static int64_t filled() { return filled_; }
  // How many frames have started: what is kept per frame elsewhere starts
  // again when this changes.
  static uint64_t frames() { return frames_; }
  static int64_t contentFilled() { return contentFilled_; }

  // Draws within this scope are content's when `content` is true (scopes
  // nest: an object of content's inside another's stays content's).
  class ContentDraws {
   public:
    explicit ContentDraws(bool content) : content_(content) {
      if (content_) ++contentDepth_;
    }
    ~ContentDraws() {
      if (content_) --contentDepth_;
    }
    ContentDraws(const ContentDraws&) = delete;
    ContentDraws& operator=(const ContentDraws&) = delete;

   private:
    bool content_;
  };

  // Hears the line of a screen's first cut (besides the trace), e.g. to
  // show it on the screen as well.
  static std::function<void(const std::string&)> onCut;

  // Back to an unbounded frame and no listener (the layers' class lists).
  static void shutdownClass();

 private:
  static bool admit(int64_t pixels);
  static void say(bool content);

  static inline int64_t screens_ = 0;
  static inline int64_t contentScreens_ = 0;
  static inline uint64_t frames_ = 0;
  static inline int64_t filled_ = 0;
  static inline int64_t contentFilled_ = 0;
  static inline int contentDepth_ = 0;
  static inline bool said_ = false;
  static inline bool saidContent_ = false;
};
