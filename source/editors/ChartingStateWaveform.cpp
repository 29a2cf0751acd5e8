// The waveform behind the note lanes: the instrumental or the voice track,
// decoded once (when a waveform is first asked for, and again when the audio
// is reloaded), and drawn for the span the grid
// shows only when that span, the zoom, the chosen track or the audio change.
//
// Each pixel row spans the most negative to the most positive sample of
// its slice of the first channel, scaled so that a full-scale sample reaches
// the edge of the eight lanes; rows continue down the whole grid, so its
// lower half shows what follows the shown section. The drawing bitmap is
// kept while the grid keeps its size and only cleared between redraws.

#include <algorithm>
#include <cmath>

#include "engine/FlxSprite.h"
#include "platform/BitmapData.h"
#include "platform/Sound.h"
#include "platform/geom/Rectangle.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/editors/ChartingState.h"
#include "source/play/notes/NoteTypes.h"

namespace {

constexpr double kReferenceRate = 44100;
constexpr double kSamplesPerMs = 44.0875;
constexpr double kRowFactor = 1.1;
constexpr double kStepsDivisor = 0.0625;
constexpr uint32_t kClear = 0x00FFFFFF;
constexpr uint32_t kRowColour = 0xFF0000FF;
// No GPU texture is taller than this; rows below it are not drawn.
constexpr int32_t kMaxDrawingHeight = 16384;

// A sample of the first channel as the drawing reads it: the raw 16 bits
// taken as unsigned, and values above the middle brought below zero by
// 65535 (so -1 reads as 0 and -32768 as -32767).
double rowSample(int16_t raw) {
  double v = static_cast<uint16_t>(raw);
  if (v > 32767.5) v -= 65535;
  return v / 65535;
}

}  // namespace

void ChartingState::loadAudioBuffer() {
  audioBuffersSong_ = currentSongName;
  audioBuffersLoaded_ = true;
  for (size_t slot = 0; slot < audioBuffers.size(); ++slot) {
    audioBuffers[slot].reset();
    Ref<platform::Sound> track = songTrack(slot == 0 ? Track::Inst : Track::Voices);
    if (!track || !track->hasData()) continue;
    platform::audio::SharedPcm pcm = track->decodePcm();
    if (pcm && pcm->channels > 0 && pcm->rate > 0 && !pcm->samples.empty()) audioBuffers[slot] = std::move(pcm);
  }
}

void ChartingState::makeWaveformSprite() {
  if (waveformSprite) return;
  waveformSprite = make<FlxSprite>(NoteTypes::GRID_SIZE, 0);
  waveformSprite->makeGraphic(NoteTypes::GRID_SIZE * 8, 1, kClear, true);
  // Behind the notes, over the grid.
  const int32_t gridAt = gridLayer ? indexOf(gridLayer.get()) : -1;
  if (gridAt >= 0) insert(gridAt + 1, waveformSprite);
  else add(waveformSprite);
}

void ChartingState::updateWaveform() {
  makeWaveformSprite();
  waveformRows = 0;
  const int32_t width = NoteTypes::GRID_SIZE * 8;
  const int32_t gridHeight = gridBG ? static_cast<int32_t>(gridBG->get_height()) : NoteTypes::GRID_SIZE * 16;
  const int32_t height = std::clamp(gridHeight, 1, kMaxDrawingHeight);
  if (waveformPrinted) {
    Ref<platform::BitmapData> pixels = waveformSprite->get_pixels();
    if (pixels && pixels->width() == width && pixels->height() == height) {
      pixels->fillRect(platform::Rectangle(0, 0, width, height), kClear);
    } else {
      waveformSprite->makeGraphic(width, height, kClear, true);
    }
  }
  waveformPrinted = false;

  const size_t track = waveformUseInstrumental && waveformUseInstrumental->get_checked() ? 0 : 1;
  if (!waveformEnabled || !waveformEnabled->get_checked()) return;
  // The tracks are decoded the first time a waveform is asked for, and
  // again only when the audio is reloaded.
  if (!audioBuffersLoaded_ || audioBuffersSong_ != currentSongName) loadAudioBuffer();
  if (!audioBuffers[track]) return;
  const platform::audio::PcmData& pcm = *audioBuffers[track];
  const int64_t frames = pcm.frames();
  const double sampleMult = pcm.rate / kReferenceRate;
  int64_t index = static_cast<int64_t>(sampleMult * (sectionStartTime() * kSamplesPerMs));
  const ChartSection* section = currentSection();
  int32_t steps = section ? section->lengthInSteps.value_or(0) : 0;
  if (steps < 1) steps = 16;
  const double zoom = zoomList[static_cast<size_t>(std::clamp<int32_t>(curZoom, 0, static_cast<int32_t>(zoomList.size()) - 1))];
  const int64_t samplesPerRow = std::max<int64_t>(
      1, static_cast<int64_t>((steps * Conductor::stepCrochet * kRowFactor * sampleMult * kStepsDivisor) / zoom));

  Ref<platform::BitmapData> pixels = waveformSprite->get_pixels();
  if (!pixels) return;
  pixels->lock();
  double low = 0, high = 0;
  int32_t row = 0;
  const double centre = std::floor(4.0 * NoteTypes::GRID_SIZE);
  const double scale = 8.0 * NoteTypes::GRID_SIZE;
  for (index = std::max<int64_t>(index, 0); index < frames; ++index) {
    const double sample = rowSample(pcm.samples[static_cast<size_t>(index * pcm.channels)]);
    if (sample > 0) high = std::max(high, sample);
    else if (sample < 0) low = std::min(low, sample);
    if (index % samplesPerRow != 0) continue;
    const double left = std::abs(low * scale);
    const double right = high * scale;
    pixels->fillRect(platform::Rectangle(std::floor(centre - left), row, left + right, 1), kRowColour);
    ++row;
    low = high = 0;
    if (row >= height) break;
  }
  pixels->unlock();
  waveformRows = row;
  waveformPrinted = true;
}
