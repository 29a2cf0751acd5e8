/*
 * Turns the name to slot map into sprite rows and lays the whole panel out again on each update.
 * checkPlayers sorts the names and appends a row of sprites for each to playerItems; removePlayers
 * tears those rows down, so a rebuild calls it first. update derives the panel's height from the
 * number of rows, then places the header and rows relative to the middle section and refreshes the
 * scores through slotOf and scoreForSlot.
 */
#include "source/hud/OldPlazmoPlayerList.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/Paths.h"

namespace {

constexpr const char* kPanelFont = "Arimo-Bold.ttf";

// The zero scroll factor fixes the image to the screen, whatever the camera does.
Ref<FlxSprite> panelImage(const char* key) {
  auto sprite = make<FlxSprite>(0, 0);
  if (Ref<FlxGraphic> image = Paths::returnGraphic(key, std::string("shared"))) sprite->loadGraphic(image);
  sprite->scrollFactor->set(0, 0);
  return sprite;
}

// A field width of 0 lets the text size itself, so its measured width can be used to align it to
// the right.
Ref<FlxText> panelText(const std::string& text, int32_t size, bool outlined = false) {
  auto t = make<FlxText>(0, 0, 0, text, size);
  t->setFormat(Paths::font(kPanelFont), size, 0xFFFFFFFFu, std::string("left"),
               outlined ? FlxTextBorderStyle::OUTLINE : FlxTextBorderStyle::NONE, 0xFF000000u);
  return t;
}

// Writes a number as the text of a score, reusing the text's storage.
void showNumber(FlxText& text, int32_t value, std::string& scratch) {
  // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion always fits.
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  scratch.assign(digits, end);
  // Setting a text means drawing it again, so an unchanged score is left alone.
  if (scratch != text.get_text()) text.set_text(scratch);
}

}  // namespace

// A given map is used as it is, so AddPlayer and LeavePlayer write to the caller's map. Any other
// value that is not null is traced and leaves the list empty.
OldPlazmoPlayerList::OldPlazmoPlayerList(bool score, const Dynamic& table, HudSong* song)
    : FlxTypedGroup<FlxBasic>(0), song_(song) {
  players = Dynamic::stringMap();
  hasScore = score;
  if (table.isMap() && table.stringMapBox()) players = table;
  else if (!table.isNull()) BT_TRACE("OldPlazmoPlayerList: the player table is not a map of names; starting empty");
  // The two side margins together: 360 on a screen 1280 wide, of which update uses half.
  barWidth = FlxG::width - FlxG::width * 0.71875;

  middleSection = panelImage("huds/oldplazmo/playerlist_middle");
  // The vertical scale serves as a height in pixels, which is exact for an image one pixel high.
  middleSection->scale->set(1, normalHeight);
  // checkPlayers takes the row width from this hitbox, so it must be set before the rows are
  // built.
  middleSection->updateHitbox();
  topSection = panelImage("huds/oldplazmo/playerlist_top");
  bottomSection = panelImage("huds/oldplazmo/playerlist_bottom");
  for (FlxSprite* part : {middleSection.get(), topSection.get(), bottomSection.get()}) part->set_alpha(0.3);
  add(middleSection);
  add(topSection);
  add(bottomSection);

  std::string title;
  // The first name found with slot 0 becomes the title, or the title stays empty. It is chosen
  // once: players who join or leave later do not change it.
  for (const std::string& name : players.keys()) {
    Dynamic slot = players.get(name);
    BT_TRACE(slot.toString());
    if (title.empty() && slot.isNumber() && slot.asNumber() == 0) title = name;
  }
  titleText = panelText(title, 17, true);
  add(titleText);
  scoreText = panelText("0", 17);
  add(scoreText);
  scoreLabel = panelText("Score", 12);
  add(scoreLabel);
  checkPlayers();
}

OldPlazmoPlayerList::~OldPlazmoPlayerList() = default;

// The fallback 4 is also AddPlayer's default; it sorts after slots 0 to 2 and scores 0.
int32_t OldPlazmoPlayerList::slotOf(const std::string& name) const {
  Dynamic slot = players.get(name);
  // A slot written by a script as anything but a number sorts and scores as
  // a player added without one.
  if (!slot.isNumber() || !std::isfinite(slot.asNumber())) return 4;
  return slot.asInt();
}

// Reads the song at the time of the call, so the result is current and drops to 0 once the song is
// detached.
int32_t OldPlazmoPlayerList::scoreForSlot(int32_t slot) const {
  const HudSong* song = song_;
  if (!song) return 0;
  switch (slot) {
    case 0: return song->score();
    case 1: return song->opponentScore();
    case 2: return song->spectatorScore();
    default: return 0;
  }
}

// Compares instead of subtracting, so slots far apart cannot overflow.
int32_t OldPlazmoPlayerList::sortByInt(const std::string& a, const std::string& b) const {
  int32_t sa = slotOf(a);
  int32_t sb = slotOf(b);
  return sa < sb ? -1 : sa > sb ? 1 : 0;
}

// A name already listed keeps its slot, even when another one is passed. The map is changed first
// because the rebuild reads the names from it.
void OldPlazmoPlayerList::AddPlayer(const std::string& name, int32_t slot) {
  if (players.has(name)) return;
  players.set(name, Dynamic(slot));
  removePlayers();
  checkPlayers();
}

void OldPlazmoPlayerList::LeavePlayer(const std::string& name) {
  if (!players.has(name)) return;
  players.remove(name);
  removePlayers();
  checkPlayers();
}

// Only appends, so calling it twice without removePlayers doubles the rows. The stable sort leaves
// players with equal slots in the order the map lists them.
void OldPlazmoPlayerList::checkPlayers() {
  std::vector<std::string> sorted = players.keys();
  std::stable_sort(sorted.begin(), sorted.end(),
                   [this](const std::string& a, const std::string& b) { return sortByInt(a, b) < 0; });
  const int32_t rowWidth = static_cast<int32_t>(middleSection ? middleSection->get_width() : 0);
  for (size_t i = 0; i < sorted.size(); ++i) {
    auto bg = make<FlxSprite>(0, 0);
    // A missing middle section would give a width of 0; at least one pixel keeps the graphic
    // valid.
    bg->makeGraphic(std::max(rowWidth, 1), nameBlockHeight, 0xFFFFFFFFu);
    bg->scrollFactor->set(0, 0);
    // Even rows get a faint stripe. Odd ones keep a fully transparent background, since update
    // places the texts by it.
    bg->set_alpha(i % 2 == 0 ? 0.1 : 0);
    // update multiplies this index by the row height to find the row's y.
    bg->ID = static_cast<int32_t>(i);
    add(bg);
    Ref<FlxText> name = panelText(sorted[i], 12);
    name->scrollFactor->set(0, 0);
    name->updateHitbox();
    add(name);
    std::vector<Ref<FlxSprite>> row{bg, name};
    if (hasScore) {
      Ref<FlxText> score = panelText("0", 12);
      score->scrollFactor->set(0, 0);
      score->updateHitbox();
      add(score);
      row.push_back(score);
    }
    // update expects this order: background, name, then the score if there is one.
    playerItems.emplace_back(sorted[i], std::move(row));
  }
}

void OldPlazmoPlayerList::removePlayers() {
  for (auto& [name, row] : playerItems) {
    for (Ref<FlxSprite>& part : row) {
      if (!part) continue;
      part->kill();
      // Taken out of the group before it is destroyed, so the group does not go on updating or
      // drawing a dead sprite.
      remove(part.get(), true);
      part->destroy();
    }
  }
  playerItems.clear();
}

void OldPlazmoPlayerList::update(double elapsed) {
  // Scripts can clear these fields and destroy does, so without all three the layout is skipped
  // and the members are just updated.
  if (!middleSection || !topSection || !bottomSection) {
    FlxTypedGroup<FlxBasic>::update(elapsed);
    return;
  }
  const double w = FlxG::width;
  const double header = hasScore ? 75 : 35;
  const int32_t n = getPlayerListCount();
  FlxSprite& middle = *middleSection;
  // Two players with scores give 2 * 20 + 75 = 115 pixels. The hitbox update must follow, because
  // the positions below read the new size.
  middle.scale->set(1, n * nameBlockHeight + header);
  middle.updateHitbox();
  const double side = isAspectChanged ? barWidth / 2 : 0;
  // The right edge ends 15 pixels from the screen's side, or from the column's: at 1265 or 1085 on
  // a screen 1280 wide.
  middle.set_x(w - side - middle.get_width() - 15);
  middle.set_y(30);
  topSection->set_x(middle.get_x() + (middle.get_width() - topSection->get_width()) / 2);
  bottomSection->set_x(middle.get_x() + (middle.get_width() - bottomSection->get_width()) / 2);
  // The caps sit outside the middle section, directly above and below it.
  topSection->set_y(middle.get_y() - topSection->get_height());
  bottomSection->set_y(middle.get_y() + middle.get_height());
  const double right = middle.get_x() + middle.get_width();
  if (titleText) {
    // The text's size may have changed, so it is measured again before it is aligned to the right.
    titleText->updateHitbox();
    titleText->setPosition(right - (titleText->get_width() + 5), middle.get_y());
  }
  if (scoreText) {
    showNumber(*scoreText, scoreForSlot(0), scratch_);
    scoreText->updateHitbox();
    scoreText->setPosition(right - (scoreText->get_width() + 5), middle.get_y() + 22);
  }
  if (scoreLabel) {
    scoreLabel->updateHitbox();
    scoreLabel->setPosition(right - (scoreLabel->get_width() + 7), middle.get_y() + 50);
  }
  for (auto& [name, row] : playerItems) {
    if (row.size() < 2 || !row[0] || !row[1]) continue;
    FlxSprite& bg = *row[0];
    FlxSprite& label = *row[1];
    bg.set_x(middle.get_x() + (middle.get_width() - bg.get_width()) / 2);
    // With scores the first row starts at 75 - 5 + 30 = 100 and the second at 120. Two rows end at
    // 140, which leaves 5 pixels above the middle section's lower edge at 145.
    bg.set_y((header - 5 + middle.get_y()) + bg.ID * bg.get_height());
    label.updateHitbox();
    label.setPosition(bg.get_x() + 20, bg.get_y() + 1 + (bg.get_height() - label.get_height()) / 2);
    // hasScore can be switched on by a script after the rows were built, so the row's own size is
    // checked too.
    if (hasScore && row.size() > 2) {
      if (auto* score = dynamic_cast<FlxText*>(row[2].get())) {
        showNumber(*score, scoreForSlot(slotOf(name)), scratch_);
        score->updateHitbox();
        score->setPosition(bg.get_x() + bg.get_width() - (score->get_width() + 5),
                           bg.get_y() + 1 + (bg.get_height() - score->get_height()) / 2);
      }
    }
  }
  // Runs after the layout, so the members are updated at this frame's positions.
  FlxTypedGroup<FlxBasic>::update(elapsed);
}

// Only lets go of the references; the sprites are members of the group, which destroys them in the
// base call.
void OldPlazmoPlayerList::destroy() {
  song_ = nullptr;
  playerItems.clear();
  middleSection = nullptr;
  topSection = nullptr;
  bottomSection = nullptr;
  titleText = nullptr;
  scoreText = nullptr;
  scoreLabel = nullptr;
  FlxTypedGroup<FlxBasic>::destroy();
}

BT_REFLECT(OldPlazmoPlayerList, "OldPlazmoPlayerList") {
  c.scriptable();
  c.ctor<bool, Dynamic>(defaults(true, Dynamic()));
  c.field("nameBlockHeight", &OldPlazmoPlayerList::nameBlockHeight);
  c.field("normalHeight", &OldPlazmoPlayerList::normalHeight);
  c.field("middleSection", &OldPlazmoPlayerList::middleSection);
  c.field("topSection", &OldPlazmoPlayerList::topSection);
  c.field("bottomSection", &OldPlazmoPlayerList::bottomSection);
  c.field("titleText", &OldPlazmoPlayerList::titleText);
  // Gives out the map in use, not a copy. A slot changed in it affects that player's score at the
  // next update, but the order and number of rows only after removePlayers and checkPlayers.
  c.property("players", [](OldPlazmoPlayerList& l) { return l.players; });
  c.property("playerItems", [](OldPlazmoPlayerList& l) {
    Dynamic items = Dynamic::stringMap();
    for (const auto& [name, row] : l.playerItems) items.set(name, toDynamic(row));
    return items;
  });
  c.field("barWidth", &OldPlazmoPlayerList::barWidth);
  c.field("scoreText", &OldPlazmoPlayerList::scoreText);
  c.field("scoreLabel", &OldPlazmoPlayerList::scoreLabel);
  c.field("hasScore", &OldPlazmoPlayerList::hasScore);
  c.field("isAspectChanged", &OldPlazmoPlayerList::isAspectChanged);
  c.method("AddPlayer", &OldPlazmoPlayerList::AddPlayer, defaults(int32_t(4)));
  c.method("LeavePlayer", &OldPlazmoPlayerList::LeavePlayer);
  c.method("checkPlayers", &OldPlazmoPlayerList::checkPlayers);
  c.method("removePlayers", &OldPlazmoPlayerList::removePlayers);
  c.method("getPlayerListCount", &OldPlazmoPlayerList::getPlayerListCount);
  c.method("sortByInt", &OldPlazmoPlayerList::sortByInt);
}
