// The music outside songs (music/<key>.ogg, shared/music/ for the
// platform-look pause loops), each rendered from its score: loops a whole
// number of bars long with their tails folded onto their start, jingles
// once with their ring-out.

#include <string>

#include "tools/content/kit/Content.h"
#include "tools/content/kit/Synth.h"
#include "tools/content/music/Tracks.h"

int main(int argc, char** argv) {
  kit::Content out = kit::Content::fromArgs("bt_content_music", argc, argv);
  for (const music::Track& track : music::tracks()) {
    kit::synth::Stereo mix = kit::score::render(track.score, {}, track.loop);
    mix.normalize(0.85);
    const auto bytes = kit::synth::encodeOgg(mix, 0.3f, std::string(track.key), "Tavrel Sound Lab");
    if (bytes.empty()) {
      out.fail("could not encode " + std::string(track.key));
      continue;
    }
    out.write(kit::musicPath(track.key, track.library), bytes);
  }
  return out.finish();
}
