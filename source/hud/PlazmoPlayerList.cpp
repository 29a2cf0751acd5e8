/*
 * Fills a list of names according to the stage and builds a row of sprites for each of them. The
 * constructor picks the names from the stage's pool and calls checkPlayers; later changes to the
 * list or the main player go through removePlayers and checkPlayers. checkPlayers also records
 * each sprite's resting offset in objectXOffsets, which update uses to glide the rows out and back
 * when TAB is pressed.
 */
#include "source/hud/PlazmoPlayerList.h"

#include <algorithm>
#include <string_view>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/math/FlxMath.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/text/FlxText.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/Paths.h"

namespace {

// The flags stand for hammer, premium and friend, in that order; badgeOf and the script copy of
// the pools depend on it.
constexpr PlazmoPlayerList::Badges kHammer{true, false, false};
constexpr PlazmoPlayerList::Badges kPremium{false, true, false};
constexpr PlazmoPlayerList::Badges kFriend{false, false, true};
constexpr PlazmoPlayerList::Badges kNone{false, false, false};

// Rows of the list, from the top.
constexpr double kRowWidth = 110;
constexpr double kRowHeight = 28;
// One more than the row height, which leaves a pixel between rows: they start at 27, 56, 85 and so
// on.
constexpr double kRowPitch = 29;
constexpr double kRowTop = 27;
// How far hidden rows glide to the right.
constexpr double kHiddenShift = 150;

// When several flags are set, the last one wins, so friend beats premium and premium beats hammer.
// Null means no badge.
const char* badgeOf(const PlazmoPlayerList::Badges& flags) {
  const char* badge = nullptr;
  if (flags[0]) badge = "hammer";
  if (flags[1]) badge = "premium";
  if (flags[2]) badge = "friend";
  return badge;
}

}  // namespace

// The table is built on the first call and shared by later ones.
const std::vector<std::pair<std::string, PlazmoPlayerList::Pool>>& PlazmoPlayerList::builtInPools() {
  // Invented account names. The "plazmo" pool must keep at least 8 names:
  // that many are drawn from it, all different.
  static const std::vector<std::pair<std::string, Pool>> pools = {
      {"plazmo",
       {{"brickwright_07", kHammer},  {"Nimbus_Toast", kHammer},   {"quellbyte", kHammer},
        {"OrbitalPancake", kHammer},  {"zephyr_kiln", kHammer},    {"LumenMoth", kHammer},
        {"tidepool_rex", kHammer},    {"Corvid_Jam", kHammer},     {"palisade99", kHammer},
        {"Marrowlight", kHammer},     {"velvet_anvil", kPremium},  {"CinderSkiff", kPremium},
        {"hollowreed_4", kPremium},   {"Quartzfinch", kPremium},   {"mossgate_ally", kPremium},
        {"Pebble_Regent", kPremium},  {"sundial_kit", kFriend},    {"Fernwick_22", kNone},
        {"glimmerdrum", kNone},       {"Ottoline_Bay", kNone},     {"spindle_crow", kNone},
        {"Harbor_Mint", kNone},       {"wickerlamp", kNone},       {"Basalt_Bun", kNone},
        {"lanternfish_3", kNone},     {"Cobble_Wren", kNone}}},
      {kObbyStage, {{"Tesk_warden", kFriend}}},
      {"void",
       {{"hushwire", kPremium}, {"MarionetteVale", kPremium}, {"stringcutter_8", kPremium}, {"quietmass", kNone}}},
      {"defaultStage", {{"sundial_kit", kFriend}}},
  };
  return pools;
}

// A stage without an entry starts with the local player alone, and so does "defaultStage".
PlazmoPlayerList::Start PlazmoPlayerList::startOf(const std::string& stage) {
  static const std::pair<std::string_view, Start> starts[] = {
      {"plazmo", Start::hostAndCrowd},
      {kObbyStage, Start::poolFirst},
      {"void", Start::wholePool},
  };
  for (const auto& [pool, start] : starts)
    if (pool == stage) return start;
  return Start::localPlayer;
}

PlazmoPlayerList::PlazmoPlayerList(const std::string& stage) : FlxTypedGroup<FlxBasic>(0) {
  names = builtInPools();
  curStage = stage;
  BT_TRACE(curStage);
  // Has to come before startOf and the name lookups, which go by curStage.
  if (!pool()) curStage = "defaultStage";
  playerList = {kLocalPlayer};
  const Start start = startOf(curStage);
  if (start == Start::hostAndCrowd) {
    playerList = {kHostPlayer, kLocalPlayer};
    // Three to eight names join the host and the local player, so the list starts with 5 to 10
    // rows if the pool is large enough. Without a random source the first three names of the pool
    // are used.
    int32_t n = FlxG::random ? FlxG::random->int_(3, 8) : 3;
    // Drawn without replacement, so a pool with fewer names than asked ends
    // the drawing instead of drawing for ever.
    std::vector<int32_t> taken;
    for (int32_t i = 0; i < n && static_cast<int32_t>(taken.size()) < getCount(); ++i) {
      // Indices in taken are excluded from the draw, so no index comes up twice.
      int32_t index = FlxG::random ? FlxG::random->int_(0, getCount() - 1, &taken) : i;
      taken.push_back(index);
      std::string name = getName(index);
      names_cur.push_back(name);
      playerList.push_back(name);
    }
  } else if (start == Start::poolFirst) {
    playerList = {getName(0), kLocalPlayer};
  } else if (start == Start::wholePool) {
    playerList.clear();
    // Cannot be null here: a stage without a pool was already replaced by the default one above.
    const Pool* whole = pool();
    // Badged players first.
    for (const auto& [name, flags] : *whole)
      if (badgeOf(flags)) playerList.push_back(name);
    for (const auto& [name, flags] : *whole)
      if (!badgeOf(flags)) playerList.push_back(name);
    if (playerList.empty()) playerList = {kLocalPlayer};
    // This start lists pool names in place of the local player, so the first of them is made the
    // main one, before checkPlayers chooses the fonts.
    mainPlayer = playerList.front();
  }
  checkPlayers();
}

PlazmoPlayerList::~PlazmoPlayerList() = default;

// Looks curStage up at each call, so a script that changes it gets the other pool's badges at the
// next rebuild. The pointer leads into names and must not be kept across a change to it.
const PlazmoPlayerList::Pool* PlazmoPlayerList::pool() const {
  for (const auto& [stage, entries] : names)
    if (stage == curStage) return &entries;
  return nullptr;
}

bool PlazmoPlayerList::listed(const std::string& name) const {
  return std::find(playerList.begin(), playerList.end(), name) != playerList.end();
}

int32_t PlazmoPlayerList::getCount() const {
  const Pool* p = pool();
  return p ? static_cast<int32_t>(p->size()) : 0;
}

// An index out of range gives the text "null" instead of failing.
std::string PlazmoPlayerList::getName(int32_t index) const {
  const Pool* p = pool();
  if (!p || index < 0 || index >= static_cast<int32_t>(p->size())) return "null";
  return (*p)[static_cast<size_t>(index)].first;
}

// A name can be listed once; adding it again changes nothing and spares the rebuild.
void PlazmoPlayerList::AddPlayer(const std::string& name) {
  if (listed(name)) return;
  playerList.push_back(name);
  removePlayers();
  checkPlayers();
}

// mainPlayer is left as it is: if the main player leaves, no row is bold until that name returns
// or another is set.
void PlazmoPlayerList::LeavePlayer(const std::string& name) {
  auto it = std::find(playerList.begin(), playerList.end(), name);
  if (it == playerList.end()) return;
  playerList.erase(it);
  removePlayers();
  checkPlayers();
}

// A name that is not listed is ignored. The rebuild is what gives the rows their new fonts.
void PlazmoPlayerList::SetMainPlayer(const std::string& name) {
  if (!listed(name)) return;
  mainPlayer = name;
  removePlayers();
  checkPlayers();
}

// Appends rows without clearing old ones, so removePlayers has to run first on a rebuild.
void PlazmoPlayerList::checkPlayers() {
  const Pool* p = pool();
  const double w = FlxG::width;
  for (size_t i = 0; i < playerList.size(); ++i) {
    const std::string& name = playerList[i];
    auto bg = make<FlxSprite>(0, 0);
    bg->makeGraphic(static_cast<int32_t>(kRowWidth), static_cast<int32_t>(kRowHeight), 0xFF000000u);
    // On a screen 1280 wide the rows start at x 1167 and end 3 pixels from the edge.
    bg->setPosition(w - kRowWidth - 3, kRowTop + kRowPitch * static_cast<double>(i));
    bg->set_alpha(0.4);
    add(bg);

    auto text = make<FlxText>(0, 0, kRowWidth, name, 8);
    text->setFormat(Paths::font(name == mainPlayer ? "SourceSansPro-Bold.ttf" : "SourceSansPro-Light.ttf"), 12,
                    0xFFFFFFFFu, std::string("left"));
    // Centres the text in the row, then lifts it by 2: a text 16 high in a row of 28 starts 4
    // pixels below the row's top.
    text->setPosition(bg->get_x() + 20, bg->get_y() + (bg->frameHeight - text->frameHeight) / 2.0 - 2);
    add(text);

    Ref<FlxSprite> icon;
    const char* badge = nullptr;
    // Badges come from the stage's pool, so a player who is not in it gets none.
    if (p)
      for (const auto& [pooled, flags] : *p)
        if (pooled == name) badge = badgeOf(flags);
    if (badge) {
      icon = make<FlxSprite>(0, 0);
      if (Ref<FlxGraphic> image = Paths::image(std::string("huds/modernplazmo/") + badge)) icon->loadGraphic(image);
      icon->set_antialiasing(false);
      icon->scale->set(0.6, 0.6);
      icon->updateHitbox();
      // frameHeight is the image's height before scaling, so an image 20 high starts 7 pixels
      // below the row's top although it is drawn 12 high.
      icon->setPosition(bg->get_x() + 8, bg->get_y() + (bg->frameHeight - icon->frameHeight) / 2.0 + 3);
      add(icon);
    }
    // The icon entry is null for a player without a badge, so whoever walks a row must check for
    // that.
    playerItems.emplace_back(name, std::vector<Ref<FlxSprite>>{bg, text, icon});
  }
  // Remembers where each sprite's offset rests. Zero cannot be assumed, because the hitbox update
  // of a scaled icon shifts its offset. A sprite already recorded has its value replaced, so it
  // appears once.
  for (int32_t i = 0; i < slotCount(); ++i) {
    auto* sprite = dynamic_cast<FlxSprite*>(slot(i));
    if (!sprite) continue;
    auto entry = std::find_if(objectXOffsets.begin(), objectXOffsets.end(),
                              [&](const auto& e) { return e.first.get() == sprite; });
    if (entry != objectXOffsets.end()) entry->second = sprite->offset->get_x();
    else objectXOffsets.emplace_back(Ref<FlxSprite>(sprite), sprite->offset->get_x());
  }
}

void PlazmoPlayerList::removePlayers() {
  for (auto& [name, row] : playerItems) {
    for (Ref<FlxSprite>& part : row) {
      if (!part) continue;
      part->kill();
      remove(part.get(), true);
      // Forgotten before it is destroyed; otherwise update would go on moving the offset of a dead
      // sprite.
      std::erase_if(objectXOffsets, [&](const auto& e) { return e.first.get() == part.get(); });
      part->destroy();
    }
  }
  playerItems.clear();
}

void PlazmoPlayerList::update(double elapsed) {
  const double k = std::clamp(5 * elapsed, 0.0, 1.0);
  for (auto& [sprite, restX] : objectXOffsets) {
    // The offset is subtracted when drawing, so 150 less puts a row 150 pixels further right: from
    // 1167 to 1317, beyond a screen 1280 wide.
    double target = isShowing ? restX : restX - kHiddenShift;
    // Covers a share of the remaining way, at most all of it, so a long frame cannot overshoot.
    sprite->offset->set_x(sprite->offset->get_x() + (target - sprite->offset->get_x()) * k);
  }
  // Reacts to the press and not to the key being held, so one press toggles once. The rows start
  // to move on the next update.
  if (FlxG::keys && FlxG::keys->checkStatus(FlxKey::TAB, FlxInputState::JUST_PRESSED)) isShowing = !isShowing;
  FlxTypedGroup<FlxBasic>::update(elapsed);
}

// Lets go of the sprite references first; the group then destroys the sprites as its members.
void PlazmoPlayerList::destroy() {
  objectXOffsets.clear();
  playerItems.clear();
  FlxTypedGroup<FlxBasic>::destroy();
}

BT_REFLECT(PlazmoPlayerList, "PlazmoPlayerList") {
  c.scriptable();
  c.ctor<std::string>(defaults(std::string("defaultStage")));
  c.field("isShowing", &PlazmoPlayerList::isShowing);
  // Builds a new map at each read, with a player's three flags as an array, so changes to it do
  // not reach the pools in use.
  c.property("names", [](PlazmoPlayerList& l) {
    Dynamic all = Dynamic::stringMap();
    for (const auto& [stage, pool] : l.names) {
      Dynamic players = Dynamic::stringMap();
      for (const auto& [name, flags] : pool)
        players.stringMapBox()->entries.set(name, Dynamic::array({flags[0], flags[1], flags[2]}));
      all.stringMapBox()->entries.set(stage, players);
    }
    return all;
  });
  c.field("names_cur", &PlazmoPlayerList::names_cur);
  c.field("curStage", &PlazmoPlayerList::curStage);
  c.field("playerList", &PlazmoPlayerList::playerList);
  c.property("playerItems", [](PlazmoPlayerList& l) {
    Dynamic items = Dynamic::stringMap();
    for (const auto& [name, row] : l.playerItems) items.stringMapBox()->entries.set(name, toDynamic(row));
    return items;
  });
  c.field("mainPlayer", &PlazmoPlayerList::mainPlayer);
  c.method("AddPlayer", &PlazmoPlayerList::AddPlayer);
  c.method("LeavePlayer", &PlazmoPlayerList::LeavePlayer);
  c.method("SetMainPlayer", &PlazmoPlayerList::SetMainPlayer);
  c.method("checkPlayers", &PlazmoPlayerList::checkPlayers);
  c.method("removePlayers", &PlazmoPlayerList::removePlayers);
  c.method("getCount", &PlazmoPlayerList::getCount);
  c.method("getName", &PlazmoPlayerList::getName, defaults(int32_t(0)));
  c.method("getList", &PlazmoPlayerList::getList);
}
