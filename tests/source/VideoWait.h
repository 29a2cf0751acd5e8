#pragma once
// Frames stepped while a cut-scene plays: libvlc decodes on its own threads
// by the system's clock, so after each frame the test waits (at most
// `patience`) for the decoder's next picture or player event instead of
// racing ahead of it.

#include <chrono>
#include <functional>

#include "source/vlc/FlxVideo.h"
#include "source/vlc/VlcBitmap.h"

namespace bt_test {

// Runs `frame` until `done` or `maxFrames` frames have run.
inline void framesWithVideo(const std::function<void()>& frame, const std::function<bool()>& done, int maxFrames,
                            std::chrono::milliseconds patience = std::chrono::milliseconds(100)) {
  for (int i = 0; i < maxFrames && !done(); ++i) {
    Ref<VlcBitmap> video = FlxVideo::vlcBitmap;
    const VlcFrames* frames = video ? video->frames() : nullptr;
    const uint64_t seen = frames ? frames->news() : 0;
    frame();
    if (frames && !done()) frames->waitForNews(seen, patience);
  }
}

}  // namespace bt_test
