#include "source/editors/ChartingState.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "platform/BitmapData.h"
#include "platform/Sound.h"
#include "platform/geom/Rectangle.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "engine/addons/ui/FlxUINumericStepper.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxSave.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/data/CharacterFile.h"
#include "source/editors/FlxUIDropDownMenuCustom.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/objects/HealthIcon.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/notes/NoteTypes.h"
#include "source/play/notes/StrumNote.h"
#include "source/presence/DiscordClient.h"
#include "source/screens/ScreenDirectory.h"

int32_t ChartingState::curSection = 0;
std::string ChartingState::lastSong;
int32_t ChartingState::curQuant = 0;
bool ChartingState::vortex = false;

BT_REFLECT(ChartingState, "editors.ChartingState") {
  // A restart of the screen makes a new editor of this class.
  c.factory([](Args) { return make<ChartingState>(); });
  c.staticField("noteTypeList", &NoteTypes::noteTypeList);
  c.staticField("GRID_SIZE", &NoteTypes::GRID_SIZE);
  c.staticField("curSection", &ChartingState::curSection);
  c.staticField("lastSong", &ChartingState::lastSong);
  c.staticField("curQuant", &ChartingState::curQuant);
  c.staticField("vortex", &ChartingState::vortex);
}

namespace {

constexpr int32_t kDefaultSectionSteps = 16;

std::string songPathName(const std::optional<std::string>& song) {
  std::string out;
  for (char ch : song.value_or("")) out += ch == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

ChartData defaultChart() {
  ChartData chart;
  chart.song = "Test";
  chart.events = std::vector<ChartEvent>();
  chart.bpm = 150;
  chart.needsVoices = true;
  chart.arrowSkin = "";
  chart.splashSkin = "noteSplashes";
  chart.player1 = "bf";
  chart.player2 = "dad";
  chart.gfVersion = "gf";
  chart.speed = 1;
  chart.stage = "stage";
  chart.validScore = false;
  return chart;
}

}  // namespace

ChartingState::ChartingState(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)), eventStuff(builtInChartEventKinds()) {}

ChartingState::~ChartingState() = default;

void ChartingState::initClass() {
  curSection = 0;
  lastSong.clear();
  curQuant = 0;
  vortex = false;
  ScreenDirectory::set(ScreenId::ChartEditor, [] { return Ref<FlxState>(make<ChartingState>()); });
}

void ChartingState::shutdownClass() {
  initClass();
  ScreenDirectory::set(ScreenId::ChartEditor, nullptr);
}

// ---- save data flags

bool ChartingState::savedFlag(const char* key) {
  if (!FlxG::save) return false;
  const Dynamic value = FlxG::save->data.get(key);
  return value.isBool() && value.boolValue();
}

void ChartingState::storeFlag(const char* key, bool value) {
  if (FlxG::save) FlxG::save->data.set(key, Dynamic(value));
}

// ---- sections

double ChartingState::sectionStartOf(int32_t section) const {
  double bpm = _song.bpm;
  double position = 0;
  const int32_t count = static_cast<int32_t>(_song.notes.size());
  for (int32_t i = 0; i < section; ++i) {
    int32_t steps = kDefaultSectionSteps;
    if (i < count) {
      const ChartSection& s = _song.notes[static_cast<size_t>(i)];
      if (s.changeBPM && s.bpm && *s.bpm > 0) bpm = *s.bpm;
      steps = s.lengthInSteps.value_or(0);
    }
    position += 60000.0 / bpm / 4.0 * steps;
  }
  return position;
}

double ChartingState::sectionStartTime(int32_t offset) const { return sectionStartOf(curSection + offset); }

ChartSection* ChartingState::currentSection() {
  if (curSection < 0 || curSection >= static_cast<int32_t>(_song.notes.size())) return nullptr;
  return &_song.notes[static_cast<size_t>(curSection)];
}

void ChartingState::addSection(int32_t lengthInSteps) {
  ChartSection section;
  section.lengthInSteps = lengthInSteps;
  section.bpm = _song.bpm;
  section.mustHitSection = true;
  _song.notes.push_back(std::move(section));
}

void ChartingState::changeSection(int32_t sec, bool updateMusic) {
  if (sec >= 0 && sec < static_cast<int32_t>(_song.notes.size())) {
    curSection = sec;
    if (updateMusic) {
      if (FlxG::sound && FlxG::sound->music) {
        FlxG::sound->music->pause();
        FlxG::sound->music->set_time(sectionStartTime());
      }
      if (vocals) {
        vocals->pause();
        vocals->set_time(sectionStartTime());
      }
    }
    updateGrid();
    updateSectionUI();
  } else {
    // A section outside the chart falls back to the first one.
    if (!_song.notes.empty() && sec != 0) changeSection(0, updateMusic);
    return;
  }
  Conductor::songPosition = FlxG::sound && FlxG::sound->music ? FlxG::sound->music->get_time() : sectionStartTime();
  updateWaveform();
}

double ChartingState::getYfromStrum(double strumTime) const {
  const double height = NoteTypes::GRID_SIZE * kDefaultSectionSteps * zoomList[static_cast<size_t>(curZoom)];
  return strumTime / (Conductor::stepCrochet * kDefaultSectionSteps) * height;
}

double ChartingState::getStrumTime(double y) const {
  const double height = NoteTypes::GRID_SIZE * kDefaultSectionSteps * zoomList[static_cast<size_t>(curZoom)];
  return y / height * (Conductor::stepCrochet * kDefaultSectionSteps);
}

// ---- selection

ChartNote* ChartingState::selectedNote() {
  if (!curSelectedNote || curSelectedNote->kind != EntryRef::Kind::Note) return nullptr;
  const int32_t s = curSelectedNote->section;
  if (s < 0 || s >= static_cast<int32_t>(_song.notes.size())) return nullptr;
  auto& notes = _song.notes[static_cast<size_t>(s)].sectionNotes;
  return curSelectedNote->index < notes.size() ? &notes[curSelectedNote->index] : nullptr;
}

ChartEvent* ChartingState::selectedEvent() {
  if (!curSelectedNote || curSelectedNote->kind != EntryRef::Kind::Event || !_song.events) return nullptr;
  return curSelectedNote->index < _song.events->size() ? &(*_song.events)[curSelectedNote->index] : nullptr;
}

int32_t ChartingState::gridLaneOf(const Note& note) const {
  if (note.noteData < 0) return -1;
  const ChartSection* section = curSection >= 0 && curSection < static_cast<int32_t>(_song.notes.size())
                                    ? &_song.notes[static_cast<size_t>(curSection)]
                                    : nullptr;
  const bool mustHit = section ? section->mustHitSection : true;
  return note.noteData + (note.mustPress != mustHit ? 4 : 0);
}

std::optional<ChartingState::EntryRef> ChartingState::entryOf(const Note& note) const {
  if (note.noteData < 0) {
    if (!_song.events) return std::nullopt;
    for (size_t i = 0; i < _song.events->size(); ++i)
      if ((*_song.events)[i].time == note.strumTime) return EntryRef{EntryRef::Kind::Event, 0, i};
    return std::nullopt;
  }
  if (curSection < 0 || curSection >= static_cast<int32_t>(_song.notes.size())) return std::nullopt;
  const int32_t lane = gridLaneOf(note);
  const auto& notes = _song.notes[static_cast<size_t>(curSection)].sectionNotes;
  for (size_t i = 0; i < notes.size(); ++i)
    if (notes[i].time == note.strumTime && notes[i].data == lane) return EntryRef{EntryRef::Kind::Note, curSection, i};
  return std::nullopt;
}

void ChartingState::selectEntry(const EntryRef& entry) {
  curSelectedNote = entry;
  if (ChartEvent* event = selectedEvent()) curEventSelected = std::max<int32_t>(0, static_cast<int32_t>(event->calls.size()) - 1);
  changeEventSelected(0);
  updateGrid();
}

void ChartingState::selectNote(const Note& note) {
  if (std::optional<EntryRef> entry = entryOf(note)) selectEntry(*entry);
}

void ChartingState::deleteNote(const Note& note) {
  std::optional<EntryRef> entry = entryOf(note);
  if (!entry) return;
  if (curSelectedNote == entry) curSelectedNote.reset();
  else if (curSelectedNote && curSelectedNote->kind == entry->kind && curSelectedNote->section == entry->section &&
           curSelectedNote->index > entry->index)
    --curSelectedNote->index;  // the selection moves down with the entries after the removed one
  if (entry->kind == EntryRef::Kind::Event) {
    _song.events->erase(_song.events->begin() + static_cast<std::ptrdiff_t>(entry->index));
  } else {
    auto& notes = _song.notes[static_cast<size_t>(entry->section)].sectionNotes;
    notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(entry->index));
  }
  changeEventSelected(0);
  updateGrid();
}

void ChartingState::addNote(double strumTime, int32_t lane, int32_t type) {
  if (!std::isfinite(strumTime) || strumTime < 0 || strumTime > Song::kMaxTimeMs) {
    BT_TRACE("ChartingState: no note added at " + floatToText(strumTime) + " ms (outside the chart's times)");
    return;
  }
  if (lane > Song::kMaxNoteData) {
    BT_TRACE("ChartingState: no note added on lane " + std::to_string(lane) + " (lanes are 0 to 7)");
    return;
  }
  if (lane >= 0) {
    ChartSection* section = currentSection();
    if (!section) return;
    ChartNote note;
    note.time = strumTime;
    note.data = lane;
    auto name = noteTypeIntMap.find(type);
    note.type = name != noteTypeIntMap.end() ? name->second : std::string();
    section->sectionNotes.push_back(note);
    curSelectedNote = EntryRef{EntryRef::Kind::Note, curSection, section->sectionNotes.size() - 1};
  } else {
    if (!_song.events) _song.events = std::vector<ChartEvent>();
    ChartEvent entry;
    entry.time = strumTime;
    entry.calls.push_back({eventStuff.empty() ? std::string() : eventStuff.front().name, "", ""});
    _song.events->push_back(std::move(entry));
    curSelectedNote = EntryRef{EntryRef::Kind::Event, 0, _song.events->size() - 1};
    curEventSelected = 0;
  }
  changeEventSelected(0);
  updateGrid();
}

void ChartingState::changeEventSelected(int32_t change) {
  if (ChartEvent* event = selectedEvent()) {
    const int32_t count = static_cast<int32_t>(event->calls.size());
    curEventSelected += change;
    if (curEventSelected < 0) curEventSelected = count - 1;
    else if (curEventSelected >= count) curEventSelected = 0;
    if (curEventSelected < 0) curEventSelected = 0;
    if (selectedEventText)
      selectedEventText->set_text("Selected Event: " + std::to_string(curEventSelected + 1) + " / " +
                                  std::to_string(count));
  } else {
    curEventSelected = 0;
    if (selectedEventText) selectedEventText->set_text("Selected Event: None");
  }
  updateNoteUI();
}

void ChartingState::clearEvents() {
  _song.events = std::vector<ChartEvent>();
  if (curSelectedNote && curSelectedNote->kind == EntryRef::Kind::Event) curSelectedNote.reset();
  updateGrid();
}

void ChartingState::clearSong() {
  for (ChartSection& section : _song.notes) section.sectionNotes.clear();
  if (curSelectedNote && curSelectedNote->kind == EntryRef::Kind::Note) curSelectedNote.reset();
  updateGrid();
}

// ---- display

void ChartingState::updateGrid() {
  if (!curRenderedNotes) return;
  curRenderedNotes->clear();
  if (curRenderedSustains) curRenderedSustains->clear();
  if (nextRenderedNotes) nextRenderedNotes->clear();
  const ChartSection* section = currentSection();
  if (!section) return;
  const double start = sectionStartTime();
  const double end = sectionStartTime(1);
  const double cell = NoteTypes::GRID_SIZE;
  for (const ChartNote& chartNote : section->sectionNotes) {
    Ref<Note> note = make<Note>(chartNote.time, chartNote.data % 4, nullptr, false, true);
    note->mustPress = section->mustHitSection ? chartNote.data < 4 : chartNote.data > 3;
    note->sustainLength = chartNote.sustain;
    note->set_x(cell * (chartNote.data + 1));
    note->set_y(std::floor(getYfromStrum(chartNote.time - start)));
    curRenderedNotes->add(note);
  }
  if (_song.events) {
    for (const ChartEvent& event : *_song.events) {
      if (!(event.time >= start && event.time < end)) continue;
      Ref<Note> marker = make<Note>(event.time, -1, nullptr, false, true);
      marker->loadGraphic(Paths::image("eventArrow"));
      marker->setGraphicSize(static_cast<int32_t>(cell), static_cast<int32_t>(cell));
      marker->updateHitbox();
      marker->set_x(0);
      marker->set_y(std::floor(getYfromStrum(event.time - start)));
      if (!event.calls.empty()) {
        marker->eventName = event.calls.front().name;
        marker->eventVal1 = event.calls.front().value1;
        marker->eventVal2 = event.calls.front().value2;
      }
      marker->eventLength = static_cast<int32_t>(event.calls.size());
      curRenderedNotes->add(marker);
    }
  }
}

std::string ChartingState::loadHealthIconFromCharacter(const std::string& character) {
  Loaded<CharacterFileRecord> file = CharacterFile::load(character);
  if (!file) file = CharacterFile::load("bf");
  return file && file->healthicon ? *file->healthicon : std::string("face");
}

void ChartingState::updateHeads() {
  if (!leftIcon || !rightIcon) return;
  const ChartSection* section = currentSection();
  const bool mustHit = section ? section->mustHitSection : true;
  const bool gf = section && section->gfSection;
  const std::string player = loadHealthIconFromCharacter(_song.player1.value_or("bf"));
  const std::string opponent =
      loadHealthIconFromCharacter(gf ? _song.gfVersion.value_or("gf") : _song.player2.value_or("dad"));
  leftIcon->changeIcon(mustHit ? player : opponent);
  rightIcon->changeIcon(mustHit ? opponent : player);
}

void ChartingState::updateSectionUI() {
  const ChartSection* section = currentSection();
  if (!section) return;
  if (stepperLength) stepperLength->set_value(section->lengthInSteps.value_or(0));
  if (check_mustHitSection) check_mustHitSection->set_checked(section->mustHitSection);
  if (check_gfSection) check_gfSection->set_checked(section->gfSection);
  if (check_altAnim) check_altAnim->set_checked(section->altAnim);
  if (check_changeBPM) check_changeBPM->set_checked(section->changeBPM);
  if (stepperSectionBPM) stepperSectionBPM->set_value(section->changeBPM && section->bpm ? *section->bpm : Conductor::bpm);
  updateHeads();
}

void ChartingState::updateNoteUI() {
  if (const ChartNote* note = selectedNote()) {
    if (stepperSusLength) stepperSusLength->set_value(note->sustain);
    if (strumTimeInputText) strumTimeInputText->set_text(floatToText(note->time));
  } else if (const ChartEvent* event = selectedEvent()) {
    if (strumTimeInputText) strumTimeInputText->set_text(floatToText(event->time));
    if (curEventSelected >= 0 && curEventSelected < static_cast<int32_t>(event->calls.size())) {
      const ChartEventCall& call = event->calls[static_cast<size_t>(curEventSelected)];
      if (value1InputText) value1InputText->set_text(call.value1);
      if (value2InputText) value2InputText->set_text(call.value2);
      showEventKind(call.name);
    }
  }
}

void ChartingState::reloadGridLayer() {
  if (!gridLayer) return;
  gridLayer->clear();
  const int32_t cell = NoteTypes::GRID_SIZE;
  const int32_t rows = static_cast<int32_t>(kDefaultSectionSteps * zoomList[static_cast<size_t>(curZoom)]) * gridMult;
  gridBG = make<FlxSprite>(0, 0);
  gridBG->makeGraphic(cell * 9, cell * rows, 0xFFE7E6E6);
  // Alternate cells darker, the next section's half dimmed, and a line
  // between the event column and each singer's four lanes.
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < 9; ++c) {
      uint32_t colour = (r + c) % 2 == 0 ? 0xFFE7E6E6 : 0xFFD9D5D5;
      if (r >= rows / gridMult) colour = (r + c) % 2 == 0 ? 0xFF8A8989 : 0xFF7F7C7C;
      gridBG->get_pixels()->fillRect(platform::Rectangle(c * cell, r * cell, cell, cell), colour);
    }
  for (int32_t x : {cell, cell * 5}) gridBG->get_pixels()->fillRect(platform::Rectangle(x - 1, 0, 2, cell * rows), 0xFF000000);
  if (vortex)
    for (int32_t r = 0; r < rows; r += 4) gridBG->get_pixels()->fillRect(platform::Rectangle(cell, r * cell, cell * 8, 1), 0x66FF0000);
  gridLayer->add(gridBG);
  updateGrid();
  // A new grid height (a zoom change): the waveform is drawn for it anew.
  if (waveformEnabled) updateWaveform();
}

// ---- the screen

void ChartingState::setFileStatus(const std::string& message) {
  BT_TRACE("ChartingState: " + message);
  if (fileStatusText) fileStatusText->set_text(message);
}

void ChartingState::create() {
  if (PlayState::SONG) {
    _song = *PlayState::SONG;
  } else {
    _song = defaultChart();
    addSection();
    PlayState::SONG = _song;
  }
  if (!_song.events) _song.events = std::vector<ChartEvent>();
  DiscordClient::changePresence("Chart Editor", std::nullopt, std::nullopt, true);
  vortex = savedFlag("chart_vortex");
  ignoreWarnings = savedFlag("ignoreWarnings");

  Ref<FlxSprite> bg = make<FlxSprite>(0, 0);
  bg->loadGraphic(Paths::image("menuDesat"));
  bg->scrollFactor->set(0, 0);
  bg->set_color(0xFF222222);
  add(bg);

  gridLayer = make<FlxTypedGroup<FlxSprite>>();
  add(gridLayer);
  leftIcon = make<HealthIcon>("bf");
  rightIcon = make<HealthIcon>("dad");
  for (HealthIcon* icon : {leftIcon.get(), rightIcon.get()}) {
    icon->scrollFactor->set(1, 1);
    icon->setGraphicSize(0, 45);
    icon->updateHitbox();
    add(Ref<FlxBasic>(icon));
  }
  leftIcon->setPosition(NoteTypes::GRID_SIZE + 10, -100);
  rightIcon->setPosition(NoteTypes::GRID_SIZE * 5.2, -100);

  curRenderedSustains = make<FlxTypedGroup<FlxSprite>>();
  curRenderedNotes = make<FlxTypedGroup<Note>>();
  curRenderedNoteType = make<FlxTypedGroup<FlxSprite>>();
  nextRenderedSustains = make<FlxTypedGroup<FlxSprite>>();
  nextRenderedNotes = make<FlxTypedGroup<Note>>();

  if (curSection >= static_cast<int32_t>(_song.notes.size()))
    curSection = std::max<int32_t>(0, static_cast<int32_t>(_song.notes.size()) - 1);
  tempBpm = _song.bpm;
  addSection();
  currentSongName = songPathName(_song.song);
  savedText_ = chartFileText();

  reloadGridLayer();
  loadSong();
  Conductor::changeBPM(_song.bpm);
  Conductor::mapBPMChanges(_song.bpm, _song.sectionTempos());

  bpmTxt = make<FlxText>(1000, 50, 0, "", 16);
  bpmTxt->scrollFactor->set(0, 0);
  add(bpmTxt);
  strumLine = make<FlxSprite>(0, 50);
  strumLine->makeGraphic(NoteTypes::GRID_SIZE * 9, 4, 0xFFFFFFFF);
  add(strumLine);
  strumLineNotes = make<FlxTypedGroup<StrumNote>>();
  for (int32_t i = 0; i < 8; ++i) {
    Ref<StrumNote> receptor = make<StrumNote>(NoteTypes::GRID_SIZE * (i + 1), strumLine->get_y(), i % 4, 0);
    receptor->setGraphicSize(NoteTypes::GRID_SIZE, NoteTypes::GRID_SIZE);
    receptor->updateHitbox();
    receptor->playAnim("static", true);
    receptor->set_visible(vortex);
    strumLineNotes->add(receptor);
  }
  add(strumLineNotes);
  camPos = make<FlxObject>(0, 0, 1, 1);
  camPos->setPosition(strumLine->get_x() + CAM_OFFSET, strumLine->get_y());
  dummyArrow = make<FlxSprite>(0, 0);
  dummyArrow->makeGraphic(NoteTypes::GRID_SIZE, NoteTypes::GRID_SIZE, 0xFFFFFFFF);
  dummyArrow->set_visible(false);
  add(dummyArrow);

  UI_box = make<FlxUITabMenu>(nullptr, std::nullopt,
                              std::vector<Dynamic>{Dynamic::record({{"name", Dynamic("Song")}, {"label", Dynamic("Song")}}),
                                                   Dynamic::record({{"name", Dynamic("Section")}, {"label", Dynamic("Section")}}),
                                                   Dynamic::record({{"name", Dynamic("Note")}, {"label", Dynamic("Note")}}),
                                                   Dynamic::record({{"name", Dynamic("Events")}, {"label", Dynamic("Events")}}),
                                                   Dynamic::record({{"name", Dynamic("Charting")}, {"label", Dynamic("Charting")}})},
                              nullptr, true);
  UI_box->resize(300, 400);
  UI_box->set_x(NoteTypes::GRID_SIZE * 0.5 + 640);
  UI_box->set_y(25);
  UI_box->scrollFactor->set(0, 0);
  text =
      "W/S or Mouse Wheel - Change Conductor's strum time\n\t\tA or Left/D or Right - Go to the previous/next section\n"
      "\t\tHold Shift to move 4x faster\n\t\tHold Control and click on an arrow to select it\n\t\tZ/X - Zoom in/out\n"
      "\t\t\n\t\tEsc - Test your chart inside Chart Editor\n\t\tEnter - Play your chart\n"
      "\t\tQ/E - Decrease/Increase Note Sustain Length\n\t\tSpace - Stop/Resume song";
  add(UI_box);

  fileStatusText = make<FlxText>(UI_box->get_x(), UI_box->get_y() + 410, 300, "", 16);
  fileStatusText->scrollFactor->set(0, 0);
  add(fileStatusText);

  addSongUI();
  addSectionUI();
  addNoteUI();
  addEventsUI();
  addChartingUI();
  UI_box->showTabId(std::string("Song"));
  if (FlxG::camera) FlxG::camera->follow(camPos);
  updateHeads();
  updateWaveform();

  add(curRenderedSustains);
  add(curRenderedNotes);
  add(curRenderedNoteType);
  add(nextRenderedSustains);
  add(nextRenderedNotes);

  if (lastSong != currentSongName) changeSection();
  lastSong = currentSongName;

  zoomTxt = make<FlxText>(10, 10, 0, "Zoom: 1x", 16);
  zoomTxt->scrollFactor->set(0, 0);
  add(zoomTxt);
  updateGrid();
  updateSectionUI();
  MusicBeatState::create();
}

bool ChartingState::metronomeCrossed(double from, double to, double tempo, double offset) {
  const double now = std::floor(((to + offset) / (60 / tempo)) / 1000);
  const double before = std::floor(((from + offset) / (60 / tempo)) / 1000);
  return now != before;
}

bool ChartingState::typingInField() const {
  for (const Ref<FlxUIInputText>& field : blockPressWhileTypingOn)
    if (field && field->get_hasFocus()) return true;
  for (const Ref<FlxUINumericStepper>& stepper : blockPressWhileTypingOnStepper)
    if (auto* field = stepper ? dynamic_cast<FlxInputText*>(stepper->text_field.get()) : nullptr)
      if (field->get_hasFocus()) return true;
  return false;
}

bool ChartingState::listOpen() const {
  for (const Ref<FlxUIDropDownMenuCustom>& list : blockPressWhileScrolling)
    if (list && list->dropPanel && list->dropPanel->get_visible()) return true;
  return false;
}

void ChartingState::update(double elapsed) {
  if (FlxG::sound && FlxG::sound->music) Conductor::songPosition = FlxG::sound->music->get_time();
  if (UI_songTitle) _song.song = UI_songTitle->get_text();
  _song.bpm = tempBpm;
  if (strumLine) strumLine->set_y(getYfromStrum(Conductor::songPosition - sectionStartTime()));
  if (camPos && strumLine) camPos->set_y(strumLine->get_y());
  if (strumLineNotes)
    strumLineNotes->forEachAlive([this](StrumNote* receptor) {
      receptor->set_y(strumLine->get_y());
      receptor->set_visible(vortex);
    });

  const Ref<FlxMouse>& mouse = FlxG::get_mouse();
  // The marker shows the grid cell under the pointer, snapped to a step.
  if (dummyArrow && gridBG && mouse) {
    const double mx = mouse->x, my = mouse->y;
    const bool overGrid = mx > gridBG->get_x() && mx < gridBG->get_x() + gridBG->get_width() && my > gridBG->get_y() &&
                          my < gridBG->get_y() + NoteTypes::GRID_SIZE * 16 * zoomList[static_cast<size_t>(curZoom)];
    dummyArrow->set_visible(overGrid);
    if (overGrid) {
      dummyArrow->set_x(std::floor(mx / NoteTypes::GRID_SIZE) * NoteTypes::GRID_SIZE);
      dummyArrow->set_y(std::floor(my / NoteTypes::GRID_SIZE) * NoteTypes::GRID_SIZE);
    }
  }
  if (mouse && mouse->get_justPressed() && curRenderedNotes && mouse->overlaps(curRenderedNotes.get()) && FlxG::keys)
    clickNotes(FlxG::keys->checkStatus(FlxKey::CONTROL, FlxInputState::PRESSED),
               FlxG::keys->checkStatus(FlxKey::ALT, FlxInputState::PRESSED));

  // Sections follow the playing song (the audio stays where it is).
  if (strumLine && gridBG && !(disableAutoScrolling && disableAutoScrolling->get_checked())) {
    const double y = std::ceil(strumLine->get_y());
    if (y >= gridBG->get_height() / 2) {
      if (static_cast<int32_t>(_song.notes.size()) <= curSection + 1) addSection();
      changeSection(curSection + 1, false);
    } else if (strumLine->get_y() < -10 && curSection > 0) {
      changeSection(curSection - 1, false);
    }
  }

  if (!typingInField() && !listOpen() && FlxG::keys) {
    using S = FlxInputState;
    // Backspace goes back to the editor menu; nothing else runs this frame.
    if (FlxG::keys->checkStatus(FlxKey::BACKSPACE, S::JUST_PRESSED)) {
      MasterEditorMenu::backFromEditor();
      if (mouse) mouse->set_visible(false);
      return;
    }
    if (FlxG::keys->checkStatus(FlxKey::TAB, S::JUST_PRESSED))
      cycleTab(FlxG::keys->checkStatus(FlxKey::SHIFT, S::PRESSED));
    if (vortex) {
      if (FlxG::keys->checkStatus(FlxKey::LEFT, S::JUST_PRESSED) && curQuant > 0) --curQuant;
      if (FlxG::keys->checkStatus(FlxKey::RIGHT, S::JUST_PRESSED) && curQuant < static_cast<int32_t>(quants.size()) - 1)
        ++curQuant;
      const bool shift = FlxG::keys->checkStatus(FlxKey::SHIFT, S::PRESSED);
      for (int32_t lane = 0; lane < 8; ++lane)
        if (FlxG::keys->checkStatus(FlxKey::ONE + lane, S::JUST_PRESSED))
          doANoteThing(Conductor::songPosition, lane, shift ? 3 : currentType);
    }
  }

  notePass(elapsed);

  if (metronome && metronome->get_checked() && lastConductorPos != Conductor::songPosition && metronomeStepper &&
      metronomeOffsetStepper && FlxG::sound &&
      metronomeCrossed(lastConductorPos, Conductor::songPosition, metronomeStepper->get_value(),
                       metronomeOffsetStepper->get_value()))
    FlxG::sound->play(FlxSoundAsset(Paths::sound("Metronome_Tick")));
  lastConductorPos = Conductor::songPosition;
  MusicBeatState::update(elapsed);
}

