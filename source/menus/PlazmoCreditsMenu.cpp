/*
 * Runs two pickers side by side, developers in the left box and games in the right. The
 * constructor copies the built-in tables into rows of strings, and `create` makes a picture for
 * every row up front, stacked in the middle of its box. Changing the selection moves an index,
 * rewrites the texts and swaps pictures by alpha alone. A row's first string is the key to its
 * picture in the maps, and the picture's `ID` is the row's number, so both have to stay in step
 * with the rows. Each update eases the arrows and the current pictures, then handles leaving for
 * the main menu.
 */
#include "source/menus/PlazmoCreditsMenu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxAxes.h"
#include "platform/Sound.h"
#include "runtime/Reflect.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/CreditsRows.h"
#include "source/input/Controls.h"
#include "source/menus/MainMenuState.h"

namespace {

constexpr double kCreditsHiddenAlpha = 0.000001;
constexpr double kCreditsStartAlpha = 0.00001;
// A newly chosen picture starts at this share of its resting scale, and `tendEntry` eases it up
// from there, which gives a small pop.
constexpr double kCreditsShownScale = 0.95;
constexpr double kCreditsHoverScale = 1.1;
// In pixels of sprite offset, which is subtracted when drawing: a positive offset moves the left
// arrow left, a negative one moves the right arrow right.
constexpr double kCreditsArrowKick = 10;
constexpr uint32_t kCreditsTextColor = 0xFFD3D1D1;

// A `fieldWidth` of 0 lets the text grow with its content, so callers centre it again after each
// change of text. A positive width wraps the lines instead.
Ref<FlxText> credits_text(double fieldWidth, int32_t size, uint32_t color, double border) {
  auto text = make<FlxText>(0, 0, fieldWidth, std::string(), size);
  text->setFormat(Paths::font("arial.ttf"), size, color, std::string("center"), FlxTextBorderStyle::OUTLINE,
                  0xFF000000u);
  text->set_bold(true);
  text->set_borderSize(border);
  return text;
}

// A missing sprite or a missing mouse counts as not hovered, so callers need no tests of their
// own.
bool credits_mouseOver(FlxSprite* sprite) { return sprite && FlxG::get_mouse() && FlxG::get_mouse()->overlaps(sprite); }

}  // namespace

// The column order matters, as the other methods read by position: name, picture, roles, link for
// a developer and title, picture, link for a game. The boxes span x 108 to 406 and 874 to 1172,
// both from y 175 to 676.
PlazmoCreditsMenu::PlazmoCreditsMenu() {
  for (const credits::Developer& d : credits::kDevelopers)
    developers.push_back({std::string(d.name), std::string(d.icon), std::string(d.roles), std::string(d.link)});
  for (const credits::Game& g : credits::kGames)
    games.push_back({std::string(g.title), std::string(g.logo), std::string(g.link)});
  boxPosition = FlxPoint::get(108, 175);
  boxPosition2 = FlxPoint::get(874, 175);
  boxSize = FlxPoint::get(298, 501);
}

PlazmoCreditsMenu::~PlazmoCreditsMenu() = default;

// Centres the picture at its unscaled size: one 200 wide in the left box gets x 108 + (298 - 200)
// / 2 = 157. `tendEntry` centres it again whenever it changes the scale.
Ref<FlxSprite> PlazmoCreditsMenu::makeEntry(const std::string& key, const FlxPoint& box, int32_t id) {
  auto entry = make<FlxSprite>();
  if (Ref<FlxGraphic> picture = Paths::image(key)) entry->loadGraphic(picture);
  entry->scrollFactor->set(0, 0);
  entry->set_antialiasing(false);
  entry->set_x(box.get_x() + (boxSize->get_x() - entry->get_width()) / 2);
  entry->set_y(box.get_y() + (boxSize->get_y() - entry->get_height()) / 2);
  entry->set_alpha(kCreditsStartAlpha);
  // `updateDev` and `updateGame` compare this with the current index to decide which picture
  // shows.
  entry->ID = id;
  add(entry);
  return entry;
}

Ref<FlxSprite> PlazmoCreditsMenu::makeArrow(const FlxSprite* copyOf, bool flip, const FlxPoint& box, bool rightSide) {
  Ref<FlxSprite> arrow;
  if (copyOf) {
    arrow = const_cast<FlxSprite*>(copyOf)->clone();
  } else {
    arrow = make<FlxSprite>();
    if (Ref<FlxGraphic> picture = Paths::image("menus/credits/creditArrow", std::string("preload")))
      arrow->loadGraphic(picture);
  }
  arrow->scrollFactor->set(0, 0);
  if (flip) arrow->set_flipX(true);
  // Arrows stand 5 pixels outside the box: for the left box, the right arrow starts at 108 + 298 +
  // 5 = 411 and the left arrow ends at 103.
  arrow->set_x(rightSide ? box.get_x() + boxSize->get_x() + 5 : box.get_x() - 5 - arrow->get_width());
  arrow->set_y(box.get_y() + (boxSize->get_y() - arrow->get_height()) / 2);
  add(arrow);
  return arrow;
}

void PlazmoCreditsMenu::create() {
  // Keeps the state alive until this method returns, even if a call below drops the last other
  // reference.
  Ref<PlazmoCreditsMenu> hold(this);
  Ref<FlxBackdrop> grid = FlxBackdrop::create(FlxGraphicSource(Paths::image("menus/credits/creditGrid")), FlxAxes::XY);
  grid->velocity->set(25, 25);
  grid->set_antialiasing(false);
  add(grid);

  auto panel = make<FlxSprite>();
  if (Ref<FlxGraphic> picture = Paths::image("menus/credits/creditBG")) panel->loadGraphic(picture);
  panel->scrollFactor->set(0, 0);
  panel->screenCenter();
  add(panel);

  for (size_t i = 0; i < developers.size(); ++i) {
    // A row without a picture column gets no sprite, and the lookup then answers null for it. `i`
    // still counts the row, so the IDs of later pictures keep matching their indices.
    if (developers[i].size() < 2) continue;
    devGoober[developers[i][0]] =
        makeEntry("menus/credits/peeps/" + developers[i][1], *boxPosition, static_cast<int32_t>(i));
  }
  for (size_t i = 0; i < games.size(); ++i) {
    if (games[i].size() < 2) continue;
    gameSprites[games[i][0]] = makeEntry("menus/credits/games/" + games[i][1], *boxPosition2, static_cast<int32_t>(i));
  }

  leftArrow = makeArrow(nullptr, false, *boxPosition, false);
  rightArrow = makeArrow(nullptr, true, *boxPosition, true);
  // The second pair copies the first, so the left box's arrows have to exist by now.
  leftArrow2 = makeArrow(leftArrow.get(), false, *boxPosition2, false);
  rightArrow2 = makeArrow(rightArrow.get(), true, *boxPosition2, true);

  devTitle = credits_text(0, 32, kCreditsTextColor, 3);
  add(devTitle);
  // Nine tenths of the box, 268.2 pixels, so long role lists wrap inside it.
  devDesc = credits_text(boxSize->get_x() * 0.9, 24, kCreditsTextColor, 2);
  devDesc->set_y(boxPosition->get_y() + 5);
  devDesc->set_x(boxPosition->get_x() + (boxSize->get_x() - devDesc->get_width()) / 2);
  add(devDesc);
  gameTitle = credits_text(0, 32, kCreditsTextColor, 3);
  add(gameTitle);

  auto topBar = make<FlxSprite>();
  if (Ref<FlxGraphic> picture = Paths::image("menus/main/toplayer", std::string("preload"))) topBar->loadGraphic(picture);
  topBar->scrollFactor->set(0, 0);
  topBar->updateHitbox();
  topBar->set_x((FlxG::width - topBar->get_width()) / 2);
  add(topBar);
  const double belowBar = topBar->get_y() + topBar->get_height() + 15;

  for (const auto& [label, box] : {std::pair{"DEVELOPERS", boxPosition.get()}, std::pair{"GAMES", boxPosition2.get()}}) {
    Ref<FlxText> heading = credits_text(0, 40, 0xFFFFFFFFu, 3);
    heading->set_text(label);
    heading->set_x(box->get_x() + (boxSize->get_x() - heading->get_width()) / 2);
    heading->set_y(belowBar);
    add(heading);
  }

  backArrow = make<FlxSprite>(15, belowBar);
  if (Ref<FlxGraphic> picture = Paths::image("backARROW", std::string("preload"))) backArrow->loadGraphic(picture);
  backArrow->scrollFactor->set(0, 0);
  backArrow->set_antialiasing(false);
  backArrow->updateHitbox();
  add(backArrow);

  // A change of 0 kicks no arrow but fills in the texts and reveals the current pictures. It has
  // to come after the sprites and texts are made, since both calls quietly skip whatever is
  // absent.
  changeDev();
  changeGame();
  MusicBeatState::create();
}

void PlazmoCreditsMenu::changeDev(int32_t change) {
  if (change < 0 && leftArrow) leftArrow->offset->set_x(kCreditsArrowKick);
  if (change > 0 && rightArrow) rightArrow->offset->set_x(-kCreditsArrowKick);
  // The sum is taken in 64 bits, so a huge `change` from a script cannot overflow before it is
  // wrapped. The index moves before the lookup below, which therefore shrinks the new picture and
  // not the old one.
  curDev = CoolUtil::wrapSelection(int64_t(curDev) + change, static_cast<int32_t>(developers.size()));
  if (FlxSprite* shown = getCurrentGoober()) shown->scale->set(kCreditsShownScale, kCreditsShownScale);
  updateDev();
}

void PlazmoCreditsMenu::changeGame(int32_t change) {
  if (change < 0 && leftArrow2) leftArrow2->offset->set_x(kCreditsArrowKick);
  if (change > 0 && rightArrow2) rightArrow2->offset->set_x(-kCreditsArrowKick);
  curGame = CoolUtil::wrapSelection(int64_t(curGame) + change, static_cast<int32_t>(games.size()));
  if (FlxSprite* shown = getCurrentGame(); shown && shown->frameWidth > 0) {
    // Game logos are fitted to the box's width: one 596 wide rests at 298 / 596 = 0.5 and starts
    // here at 0.475. The `frameWidth` test keeps the division from meeting zero.
    const double s = boxSize->get_x() / shown->frameWidth * kCreditsShownScale;
    shown->scale->set(s, s);
  }
  updateGame();
}

void PlazmoCreditsMenu::updateDev() {
  // A negative index turns into a huge unsigned number in the cast, so this one comparison rejects
  // both ends of the range. The lookups and `update` rely on the same trick.
  if (!devTitle || !devDesc || static_cast<size_t>(curDev) >= developers.size()) return;
  const std::vector<std::string>& row = developers[static_cast<size_t>(curDev)];
  devTitle->set_text(row.empty() ? std::string() : row[0]);
  // The new text has a new size, so it is measured before being centred and set 15 pixels above
  // the box.
  devTitle->updateHitbox();
  devTitle->set_x(boxPosition->get_x() + (boxSize->get_x() - devTitle->get_width()) / 2);
  devTitle->set_y(boxPosition->get_y() - devTitle->get_height() - 15);
  devDesc->set_text(row.size() < 3 ? std::string() : row[2]);
  devDesc->updateHitbox();
  devDesc->set_x(boxPosition->get_x() + (boxSize->get_x() - devDesc->get_width()) / 2);
  // Hidden pictures stay in the group at the same spot, and alpha is all that separates them from
  // the shown one.
  for (auto& [name, sprite] : devGoober) sprite->set_alpha(sprite->ID == curDev ? 1 : kCreditsHiddenAlpha);
}

void PlazmoCreditsMenu::updateGame() {
  if (!gameTitle || static_cast<size_t>(curGame) >= games.size()) return;
  const std::vector<std::string>& row = games[static_cast<size_t>(curGame)];
  gameTitle->set_text(row.empty() ? std::string() : row[0]);
  gameTitle->updateHitbox();
  gameTitle->set_x(boxPosition2->get_x() + (boxSize->get_x() - gameTitle->get_width()) / 2);
  gameTitle->set_y(boxPosition2->get_y() - gameTitle->get_height() - 15);
  for (auto& [title, sprite] : gameSprites) sprite->set_alpha(sprite->ID == curGame ? 1 : kCreditsHiddenAlpha);
}

// Goes from index to row to name to picture, and answers null when any step fails: an index out of
// range, an empty row or a row that got no sprite.
FlxSprite* PlazmoCreditsMenu::getCurrentGoober() const {
  if (static_cast<size_t>(curDev) >= developers.size() || developers[static_cast<size_t>(curDev)].empty()) return nullptr;
  auto found = devGoober.find(developers[static_cast<size_t>(curDev)][0]);
  return found == devGoober.end() ? nullptr : found->second.get();
}

FlxSprite* PlazmoCreditsMenu::getCurrentGame() const {
  if (static_cast<size_t>(curGame) >= games.size() || games[static_cast<size_t>(curGame)].empty()) return nullptr;
  auto found = gameSprites.find(games[static_cast<size_t>(curGame)][0]);
  return found == gameSprites.end() ? nullptr : found->second.get();
}

// Works from the hitbox, so a caller that has just changed the scale must call `updateHitbox`
// first.
void PlazmoCreditsMenu::centerObject(FlxSprite* sprite, double x, double y) {
  if (!sprite) return;
  sprite->set_x(x - sprite->get_width() / 2);
  sprite->set_y(y - sprite->get_height() / 2);
}

// Moves the scale a fraction of the remaining way each update. At 60 updates a second that is
// 7/60: hovered at rest scale 1, a picture at 0.95 heads for 1.1 and reaches 0.9675 after one
// step. Steps of a seventh of a second or longer land exactly on the target, as the clamp prevents
// overshoot.
void PlazmoCreditsMenu::tendEntry(FlxSprite* entry, const FlxPoint& box, double restScale, bool click,
                                  const std::string& link, double elapsed) {
  if (!entry) return;
  const bool over = credits_mouseOver(entry);
  const double target = restScale * (over ? kCreditsHoverScale : 1);
  const double ease = std::clamp(elapsed * 7, 0.0, 1.0);
  entry->scale->set(entry->scale->get_x() + ease * (target - entry->scale->get_x()),
                    entry->scale->get_y() + ease * (target - entry->scale->get_y()));
  // The hitbox changes size with the scale, so the picture is centred again right after. Without
  // that it would grow out of its corner and drift from the middle of the box.
  entry->updateHitbox();
  centerObject(entry, box.get_x() + boxSize->get_x() / 2, box.get_y() + boxSize->get_y() / 2);
  if (click && over) CoolUtil::browserLoad(link);
}

void PlazmoCreditsMenu::update(double elapsed) {
  Ref<PlazmoCreditsMenu> hold(this);
  const bool click = FlxG::get_mouse() && FlxG::get_mouse()->get_justPressed();
  const bool onLeft = click && credits_mouseOver(leftArrow.get());
  const bool onRight = click && credits_mouseOver(rightArrow.get());
  const bool onLeft2 = click && credits_mouseOver(leftArrow2.get());
  const bool onRight2 = click && credits_mouseOver(rightArrow2.get());
  const bool back = get_controls().get_BACK() || (backArrow && click && credits_mouseOver(backArrow.get()));

  const double glide = std::clamp(elapsed * 4, 0.0, 1.0);
  // Lets kicked arrows slide back to offset 0, at 60 updates a second from 10 to about 9.33 in the
  // first step. This runs before the clicks are handled, so a fresh kick shows at full strength in
  // its own update.
  for (FlxSprite* arrow : {leftArrow.get(), rightArrow.get(), leftArrow2.get(), rightArrow2.get()})
    if (arrow) arrow->offset->set_x(arrow->offset->get_x() + glide * (0 - arrow->offset->get_x()));

  // Once the player has chosen to leave, clicks and the back control do nothing, so the switch is
  // asked for only once.
  if (!selectedSomethin) {
    if (onLeft) changeDev(-1);
    if (onRight) changeDev(1);
    if (onLeft2) changeGame(-1);
    if (onRight2) changeGame(1);

    // Comes after the arrow clicks, so it already tends the newly chosen picture. The size test
    // guards the link in column 3.
    if (static_cast<size_t>(curDev) < developers.size() && developers[static_cast<size_t>(curDev)].size() >= 4)
      tendEntry(getCurrentGoober(), *boxPosition, 1, click, developers[static_cast<size_t>(curDev)][3], elapsed);
    if (FlxSprite* logo = getCurrentGame(); logo && logo->frameWidth > 0 &&
                                            static_cast<size_t>(curGame) < games.size() &&
                                            games[static_cast<size_t>(curGame)].size() >= 3)
      tendEntry(logo, *boxPosition2, boxSize->get_x() / logo->frameWidth, click, games[static_cast<size_t>(curGame)][2],
                elapsed);

    if (back) {
      // Stops this state from updating beneath a substate, such as one opened over it while
      // leaving.
      persistentUpdate = false;
      selectedSomethin = true;
      if (FlxG::sound) FlxG::sound->play(FlxSoundAsset(Paths::sound("cancelMenu")), 1);
      MusicBeatState::switchState(make<MainMenuState>());
    }
  }
  // Skips the base update if the steps above have already destroyed this state. `hold` is what
  // keeps the flag readable at this point.
  if (destroyed) return;
  MusicBeatState::update(elapsed);
}

void PlazmoCreditsMenu::destroy() {
  // The points came from the pool, so each is handed back once and its handle cleared, which makes
  // a second `destroy` pass over them. The layout methods use the boxes without a test and must
  // not run after this.
  for (Ref<FlxPoint>* point : {&boxPosition, &boxPosition2, &boxSize}) {
    if (*point) (*point)->put();
    *point = nullptr;
  }
  // Drops only the lookup handles. The pictures were also added to the state itself, whose base
  // `destroy` follows.
  devGoober.clear();
  gameSprites.clear();
  MusicBeatState::destroy();
}

// These strings are the names that reflection looks up, so they have to stay even if a C++ member
// is renamed. The rows and indices are writable this way, which is why the methods above check
// sizes on every use.
BT_REFLECT(PlazmoCreditsMenu, "PlazmoCreditsMenu") {
  c.ctor<>();
  c.field("developers", &PlazmoCreditsMenu::developers);
  c.field("games", &PlazmoCreditsMenu::games);
  c.field("boxPosition", &PlazmoCreditsMenu::boxPosition);
  c.field("boxPosition2", &PlazmoCreditsMenu::boxPosition2);
  c.field("boxSize", &PlazmoCreditsMenu::boxSize);
  c.field("leftArrow", &PlazmoCreditsMenu::leftArrow);
  c.field("rightArrow", &PlazmoCreditsMenu::rightArrow);
  c.field("leftArrow2", &PlazmoCreditsMenu::leftArrow2);
  c.field("rightArrow2", &PlazmoCreditsMenu::rightArrow2);
  c.field("devTitle", &PlazmoCreditsMenu::devTitle);
  c.field("devDesc", &PlazmoCreditsMenu::devDesc);
  c.field("gameTitle", &PlazmoCreditsMenu::gameTitle);
  c.field("backArrow", &PlazmoCreditsMenu::backArrow);
  c.field("curDev", &PlazmoCreditsMenu::curDev);
  c.field("curGame", &PlazmoCreditsMenu::curGame);
  c.field("selectedSomethin", &PlazmoCreditsMenu::selectedSomethin);
  c.method("changeDev", &PlazmoCreditsMenu::changeDev, defaults(0));
  c.method("changeGame", &PlazmoCreditsMenu::changeGame, defaults(0));
  c.method("updateDev", &PlazmoCreditsMenu::updateDev);
  c.method("updateGame", &PlazmoCreditsMenu::updateGame);
  c.staticMethod("centerObject", &PlazmoCreditsMenu::centerObject);
}
