// Every song of the catalogue, from one composed score each: the
// instrumental (songs/<id>/Inst.ogg), both singers' voices
// (songs/<id>/Voices.ogg), the chart (data/<id>/<id>.json, and -easy and
// -hard for a week that offers three difficulties) and the credits
// (data/<id>/songcredits.json). Audio and charts take their times from the
// same tempo map, so every chart note sits on a sung onset. A picture of each
// score goes to the preview folder.

#include <atomic>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Json.h"
#include "tools/content/kit/Catalogue.h"
#include "tools/content/kit/Compose.h"
#include "tools/content/kit/Content.h"
#include "tools/content/kit/Score.h"
#include "tools/content/songs/Chart.h"
#include "tools/content/songs/PianoRoll.h"

namespace {

namespace cat = kit::catalogue;
using kit::score::Instrument;
using kit::score::Note;

bool hasThreeDifficulties(std::string_view id) {
  for (const cat::Week& week : cat::kWeeks) {
    if (week.difficulties.empty()) continue;
    for (std::string_view s : week.songs)
      if (s == id) return true;
  }
  return false;
}

// Both tracks at the one loudness, so that the singers sit in the band
// rather than over it and every song plays as loud as the next; a peak that
// would pass full scale is bent below it. Empty when the encoder refused it.
constexpr double kLoudness = -16.0;

template <class Sound>
std::vector<uint8_t> encodeTrack(Sound sound, const cat::Song& song) {
  kit::synth::setLoudness(sound, kLoudness);
  kit::synth::limit(sound, 0.9, 0.98);
  return kit::synth::encodeOgg(sound, 0.2f, std::string(song.title), "Tavrel Sound Lab");
}

// One audio file to make: the song, and whether it is the voices or the
// instrumental.
struct Track {
  size_t song;
  bool voices;
  std::string path;
  std::vector<uint8_t> bytes;
};

// Encoding is most of the program's time, and every track is made from its
// score alone: two threads share the tracks, and the files are written in
// order afterwards, so that the output does not depend on which finished
// first.
void makeTracks(std::vector<Track>& tracks, const std::vector<kit::compose::SongScore>& scores) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < tracks.size(); i = next++) {
      Track& t = tracks[i];
      const kit::score::Score& score = scores[t.song].score;
      const cat::Song& song = cat::kSongs[t.song];
      if (t.voices)
        t.bytes = encodeTrack(
            kit::score::render(score, [](const Note& n) { return n.instrument == Instrument::Voice; }).mono(), song);
      else
        t.bytes = encodeTrack(
            kit::score::render(score, [](const Note& n) { return n.instrument != Instrument::Voice; }), song);
    }
  };
  std::thread helper(work);
  work();
  helper.join();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Every track allocates buffers of tens of megabytes; left to itself the
  // allocator hands each back to the system and the next one faults its
  // pages in anew, which costs a tenth of the program's time.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  kit::Content out = kit::Content::fromArgs("bt_content_songs", argc, argv);
  std::vector<kit::compose::SongScore> scores;
  std::vector<Track> tracks;
  for (size_t i = 0; i < cat::kSongs.size(); ++i) {
    scores.push_back(kit::compose::composeSong(cat::kSongs[i]));
    const std::string folder = "assets/songs/" + std::string(cat::kSongs[i].id) + "/";
    // The instrumental first: it takes longer, and the voices fill in after.
    tracks.push_back({i, false, folder + "Inst.ogg", {}});
    tracks.push_back({i, true, folder + "Voices.ogg", {}});
  }
  makeTracks(tracks, scores);
  for (const Track& t : tracks) {
    if (t.bytes.empty())
      out.fail("could not encode " + t.path);
    else
      out.write(t.path, t.bytes);
  }
  for (size_t i = 0; i < cat::kSongs.size(); ++i) {
    const cat::Song& song = cat::kSongs[i];
    const kit::compose::SongScore& composed = scores[i];
    const std::string id(song.id);
    if (auto roll = songs::pianoRoll(composed)) out.writePreview(id, *roll);
    const std::string data = "assets/data/" + id + "/";
    out.writeText(data + id + ".json", songs::chartJson(song, composed, songs::Difficulty::Normal));
    if (hasThreeDifficulties(song.id)) {
      out.writeText(data + id + "-easy.json", songs::chartJson(song, composed, songs::Difficulty::Easy));
      out.writeText(data + id + "-hard.json", songs::chartJson(song, composed, songs::Difficulty::Hard));
    }
    std::string credits = "{\n\t\"songName\": ";
    Json::quote(credits, song.title);
    credits += ",\n\t\"composer\": \"Tavrel Sound Lab\",\n\t\"artist\": \"Tavrel Sound Lab\",\n\t\"charter\": "
               "\"Tavrel Charting\"\n}\n";
    out.writeText(data + "songcredits.json", credits);
  }
  return out.finish();
}
