// Every song of the catalogue, from one composed score each: the
// instrumental (songs/<id>/Inst.ogg), both singers' voices
// (songs/<id>/Voices.ogg), the chart (data/<id>/<id>.json, and -easy and
// -hard for a week that offers three difficulties) and the credits
// (data/<id>/songcredits.json). Audio and charts take their times from the
// same tempo map, so every chart note sits on a sung onset. A picture of each
// score goes to the preview folder.

#include <string>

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

// The loudest moment of each track at `peak`, leaving the encoder room.
template <class Sound>
void writeTrack(kit::Content& out, const std::string& path, Sound sound, double peak, const cat::Song& song) {
  kit::synth::normalize(sound, peak);
  auto bytes = kit::synth::encodeOgg(sound, 0.2f, std::string(song.title), "Tavrel Sound Lab");
  if (bytes.empty()) {
    out.fail("could not encode " + path);
    return;
  }
  out.write(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  kit::Content out = kit::Content::fromArgs("bt_content_songs", argc, argv);
  for (const cat::Song& song : cat::kSongs) {
    const std::string id(song.id);
    const kit::compose::SongScore composed = kit::compose::composeSong(song);
    writeTrack(out, "assets/songs/" + id + "/Inst.ogg",
               kit::score::render(composed.score, [](const Note& n) { return n.instrument != Instrument::Voice; }),
               0.85, song);
    writeTrack(out, "assets/songs/" + id + "/Voices.ogg",
               kit::score::render(composed.score, [](const Note& n) { return n.instrument == Instrument::Voice; }).mono(),
               0.6, song);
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
