/*
 * Drives a keyboard with key events or direct state changes and checks what its queries answer
 * after each step. An event is resolved from its character and key code to one key, whose input
 * then moves through just pressed, pressed, just released and released as steps pass, so nearly
 * every check follows a call to step. The later tests cover what surrounds that path: withheld
 * events, recording and playback, use after destruction, and access by name through reflection.
 */
#include "engine/input/keyboard/FlxKeyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyboardTestEnv.h"
#include "engine/system/replay/CodeValuePair.h"
#include "runtime/Reflect.h"
#include "tests/engine/input/InputStates.h"

using namespace keytest;

TEST_F(KeyboardTest, EveryNamedKeyHasOneInputInTableOrder) {
  // The key table has 100 entries, but ANY stands for no single key and gets no input, which
  // leaves 99. Lookups of ANY, NONE or an unassigned code therefore return null.
  ASSERT_EQ(keys->_keyListArray.size(), 99u);
  EXPECT_EQ(keys->_keyListMap.size(), 99u);
  EXPECT_EQ(keys->_keyListArray.front()->ID, FlxKey::A);
  EXPECT_EQ(keys->_keyListArray.back()->ID, FlxKey::NUMPADSLASH);
  EXPECT_EQ(keys->getKey(FlxKey::MENU)->ID, 302);
  EXPECT_EQ(keys->getKey(FlxKey::ANY), nullptr);
  EXPECT_EQ(keys->getKey(FlxKey::NONE), nullptr);
  EXPECT_EQ(keys->getKey(300), nullptr);
}

// Which key an event with these codes moves: corrected pairs stand for
// other keys, "0_69" for none, every other pair for its own key code.
TEST_F(KeyboardTest, KeyEventsMoveTheKeyTheirCodesResolveTo) {
  struct Case {
    int charCode, keyCode;
    int32_t key;  // -1: no key moves
  };
  // The character decides between keys that share a key code: 97 with 65 is A, while 0 with 65 is
  // END. That is why the other tests pass 'a' along with FlxKey::A. The pair 0 and 300 moves
  // nothing because no key has the code 300.
  const Case cases[] = {
      {0, 69, -1},        {101, 69, FlxKey::E},     {48, 224, FlxKey::ZERO},   {65, 65, FlxKey::A},
      {97, 65, FlxKey::A}, {0, 65, FlxKey::END},     {0, 80, FlxKey::F1},       {0, 90, FlxKey::F11},
      {0, 123, FlxKey::F12}, {47, 79, FlxKey::SLASH}, {43, 75, FlxKey::NUMPADPLUS}, {43, 107, FlxKey::NUMPADPLUS},
      {0, 266, FlxKey::DELETE}, {125, 187, FlxKey::RBRACKET}, {61, 187, FlxKey::PLUS}, {0, 300, -1},
      {0, 37, FlxKey::LEFT}, {13, 13, FlxKey::ENTER}, {0, 302, FlxKey::MENU}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.charCode) + "_" + std::to_string(c.keyCode));
    down(c.keyCode, c.charCode);
    step();
    EXPECT_EQ(keys->firstJustPressed(), c.key);
    EXPECT_EQ(keys->firstPressed(), c.key);
    // The release sends the same pair as the press, so both resolve to the same key and nothing
    // stays held for the next case.
    up(c.keyCode, c.charCode);
    step();
    EXPECT_EQ(keys->firstJustReleased(), c.key);
    EXPECT_EQ(keys->firstPressed(), -1);
    step();
    EXPECT_EQ(keys->firstJustReleased(), -1);
  }
}

TEST_F(KeyboardTest, StatusChecksOfKeysAnyAndNone) {
  step();
  EXPECT_FALSE(keys->checkStatus(FlxKey::ANY, P));
  // NONE asks whether no key at all is in the given state, so it is the opposite of ANY for the
  // four real states. For an unknown state such as 7 both answer false.
  EXPECT_TRUE(keys->checkStatus(FlxKey::NONE, P));
  EXPECT_TRUE(keys->checkStatus(FlxKey::NONE, JP));
  EXPECT_TRUE(keys->checkStatus(FlxKey::ANY, R));
  EXPECT_FALSE(keys->checkStatus(FlxKey::ANY, 7));
  EXPECT_FALSE(keys->checkStatus(FlxKey::NONE, 7));
  EXPECT_FALSE(keys->anyJustPressed(std::vector<int32_t>{}));
  EXPECT_TRUE(keys->anyPressed({FlxKey::NONE}));
  EXPECT_FALSE(keys->pressed->get_ANY());
  EXPECT_TRUE(keys->pressed->get_NONE());
  // With every key up, ANY holds for released and NONE does not, the reverse of the pressed list.
  EXPECT_TRUE(keys->released->get_ANY());
  EXPECT_FALSE(keys->released->get_NONE());

  down(FlxKey::MENU);
  step();
  EXPECT_TRUE(keys->checkStatus(FlxKey::MENU, JP));
  EXPECT_TRUE(keys->checkStatus(FlxKey::ANY, P));
  EXPECT_FALSE(keys->checkStatus(FlxKey::NONE, P));
  EXPECT_FALSE(keys->checkStatus(FlxKey::NONE, JP));
  EXPECT_FALSE(keys->checkStatus(300, P));
  EXPECT_FALSE(keys->anyPressed({FlxKey::NONE}));
  // Code 0 belongs to no key and SPACE is up; neither stops the search from reaching MENU.
  EXPECT_TRUE(keys->anyJustPressed({0, FlxKey::SPACE, FlxKey::MENU}));
  EXPECT_TRUE(keys->justPressed->get_ANY());
  EXPECT_TRUE(keys->justPressed->get_MENU());
  EXPECT_TRUE(keys->pressed->get_MENU());
  EXPECT_TRUE(keys->pressed->check(FlxKey::MENU));
  EXPECT_FALSE(keys->pressed->check(300));
  step();
  EXPECT_FALSE(keys->justPressed->get_ANY());
  // After one more step MENU is merely held, so no key is just pressed and NONE is true again,
  // although ANY still holds for pressed.
  EXPECT_TRUE(keys->justPressed->get_NONE());
  EXPECT_TRUE(keys->pressed->get_ANY());
  up(FlxKey::MENU);
  step();
  EXPECT_TRUE(keys->justReleased->get_MENU());
  // The released list also counts a key that is just released, so both lists report MENU in this
  // step.
  EXPECT_TRUE(keys->released->get_MENU());
  EXPECT_TRUE(keys->anyJustReleased({FlxKey::MENU}));
}

TEST_F(KeyboardTest, ReleasedNoneOnlyWhileEveryKeyIsDown) {
  // Sets each key by its own code, bypassing the resolution of character and key code that would
  // send some codes to other keys.
  for (const Ref<FlxInput>& key : keys->_keyListArray) keys->updateKeyStates(key->ID, true);
  step();
  EXPECT_TRUE(keys->released->get_NONE());
  EXPECT_EQ(keys->getIsDown().size(), 99u);
  keys->updateKeyStates(FlxKey::NUMPADSLASH, false);
  step();
  EXPECT_FALSE(keys->released->get_NONE());
  EXPECT_TRUE(keys->justReleased->get_NUMPADSLASH());
}

TEST_F(KeyboardTest, ADisabledKeyboardIgnoresEventsAndAHeldKeyWaitsForItsNextEvent) {
  keys->enabled = false;
  down(FlxKey::A, 'a');
  step();
  EXPECT_FALSE(keys->pressed->get_ANY());
  keys->enabled = true;
  step();
  EXPECT_TRUE(keys->released->get_A());
  // The keyboard ignored the first key-down, so to it the key is still up and this repeat counts
  // as a fresh press.
  down(FlxKey::A, 'a');  // the held key's repeat
  step();
  EXPECT_TRUE(keys->justPressed->get_A());
}

TEST_F(KeyboardTest, LosingFocusReleasesHeldKeysAndFocusGivesNothingBack) {
  down(FlxKey::A, 'a');
  // The second step ages the key from just pressed to pressed, so the focus loss meets a key that
  // is plainly held.
  step();
  step();
  keys->onFocusLost();
  step();
  EXPECT_TRUE(keys->justReleased->get_A());
  step();
  EXPECT_EQ(keys->getKey(FlxKey::A)->current, R);
  keys->onFocus();
  step();
  EXPECT_TRUE(keys->released->get_A());
  EXPECT_EQ(keys->firstPressed(), -1);
}

TEST_F(KeyboardTest, FirstQueriesFollowTheScanOrder) {
  step();
  EXPECT_EQ(keys->firstJustPressed(), -1);
  // SPACE goes down before A, yet A is reported first: the queries scan the key list in its fixed
  // order, not in the order of the events.
  down(FlxKey::SPACE, ' ');
  down(FlxKey::A, 'a');
  step();
  EXPECT_EQ(keys->firstJustPressed(), FlxKey::A);
  // This vector hides the helper of the same name for the rest of the test, so no key-down can be
  // sent through it below.
  std::vector<int32_t> down;
  for (const Ref<FlxInput>& key : keys->getIsDown()) down.push_back(key->ID);
  EXPECT_EQ(down, (std::vector<int32_t>{FlxKey::A, FlxKey::SPACE}));
  keys->reset();  // releases instead of resetting: held keys come up just released
  step();
  EXPECT_EQ(keys->firstJustReleased(), FlxKey::A);
  EXPECT_TRUE(keys->justReleased->get_SPACE());
  EXPECT_FALSE(keys->justReleased->get_B());
}

TEST_F(KeyboardTest, InKeyArrayMatchesTheResolvedCodeOrAny) {
  auto e = make<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_DOWN, true, false, 0, 65);  // "0_65": END
  EXPECT_FALSE(keys->inKeyArray(std::vector<int32_t>{FlxKey::A}, *e));
  EXPECT_TRUE(keys->inKeyArray(std::vector<int32_t>{FlxKey::A, FlxKey::END}, *e));
  EXPECT_TRUE(keys->inKeyArray(std::vector<int32_t>{FlxKey::ANY}, *e));
  EXPECT_FALSE(keys->inKeyArray(std::vector<int32_t>{}, *e));
}

TEST_F(KeyboardTest, PreventedKeysReachTheKeyboardButNoLaterListener) {
  std::vector<int> heard;
  int id;
  // Added after the keyboard's own listener, this one hears an event only if the keyboard did not
  // stop its immediate propagation.
  stage->addEventListener(platform::KeyboardEvent::KEY_DOWN,
                          platform::Listener::fromCallable(&id, [&](platform::Event& e) {
                            heard.push_back(static_cast<platform::KeyboardEvent&>(e).keyCode);
                          }));
  keys->preventDefaultKeys = {FlxKey::SPACE};
  auto space = send(platform::KeyboardEvent::KEY_DOWN, FlxKey::SPACE, ' ');
  down(FlxKey::B, 'b');
  step();
  EXPECT_TRUE(keys->pressed->get_SPACE());
  EXPECT_TRUE(keys->pressed->get_B());
  EXPECT_TRUE(space->isImmediatePropagationStopped());
  EXPECT_EQ(heard, (std::vector<int>{FlxKey::B}));
  // A disabled keyboard still withholds them.
  keys->enabled = false;
  down(FlxKey::SPACE, ' ');
  EXPECT_EQ(heard, (std::vector<int>{FlxKey::B}));
}

TEST_F(KeyboardTest, RecordAndPlayBackKeyStates) {
  // With no key active there is nothing to record, and the result is empty rather than a list of
  // length zero.
  EXPECT_FALSE(keys->record().has_value());
  down(FlxKey::SPACE, ' ');
  down(FlxKey::A, 'a');
  step();
  auto pairs = keys->record();
  ASSERT_TRUE(pairs.has_value());
  ASSERT_EQ(pairs->size(), 2u);
  // Pairs come in key list order, so A precedes SPACE although it was pressed second.
  EXPECT_EQ((*pairs)[0]->code, FlxKey::A);
  EXPECT_EQ((*pairs)[0]->value, JP);
  EXPECT_EQ((*pairs)[1]->code, FlxKey::SPACE);

  auto other = make<FlxKeyboard>();
  // Gives last a value playback would not produce by itself, to show below that playback sets
  // current and leaves last alone.
  other->getKey(FlxKey::A)->last = JR;
  // The unknown code 300 and the null entry are skipped without ending the playback, so Z after
  // them still receives its state 7.
  other->playback({make<CodeValuePair>(FlxKey::A, P), make<CodeValuePair>(300, P), nullptr,
                   make<CodeValuePair>(FlxKey::Z, 7)});
  EXPECT_EQ(other->getKey(FlxKey::A)->current, P);
  EXPECT_EQ(other->getKey(FlxKey::A)->last, JR);
  EXPECT_EQ(other->getKey(FlxKey::Z)->current, 7);
  EXPECT_FALSE(other->pressed->get_Z());
  // A state outside the four is recorded as it is.
  auto again = other->record();
  // The two pairs are A, which is pressed, and Z with state 7.
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->size(), 2u);
  other->destroy();
}

TEST_F(KeyboardTest, ADestroyedKeyboardHoldsNoKeysAndIgnoresEvents) {
  keys->destroy();
  EXPECT_TRUE(keys->_keyListArray.empty());
  down(FlxKey::A, 'a');
  // Updating and resetting after destruction must cope with the emptied key list.
  keys->update();
  keys->reset();
  EXPECT_EQ(keys->getKey(FlxKey::A), nullptr);
  // Even the released state is false here, because there is no longer an input to ask.
  EXPECT_FALSE(keys->checkStatus(FlxKey::A, R));
  EXPECT_FALSE(keys->pressed->get_ANY());
  EXPECT_TRUE(keys->pressed->get_NONE());
  EXPECT_FALSE(stage->hasEventListener(platform::KeyboardEvent::KEY_DOWN));
  // A key list that outlives its keyboard answers as for no keys.
  Ref<FlxKeyList> list = keys->pressed;
  // Drops the test's own reference to the destroyed keyboard, while list is kept alive by the
  // reference taken above.
  keys = make<FlxKeyboard>();
  EXPECT_TRUE(list->get_NONE());
}

TEST_F(KeyboardTest, KeyboardMembersByName) {
  Dynamic kb(keys);
  down(FlxKey::SPACE, ' ');
  step();
  EXPECT_TRUE(Reflect::getPath(kb, "pressed.SPACE").asBool());
  EXPECT_TRUE(Reflect::getPath(kb, "justPressed.ANY").asBool());
  EXPECT_EQ(Reflect::getPath(kb, "justPressed.status").asInt(), JP);
  EXPECT_TRUE(Reflect::callMethod(Reflect::getPath(kb, "pressed"), "get_SPACE").asBool());
  EXPECT_EQ(Reflect::callMethod(kb, "firstPressed").asInt(), 32);
  using V = std::vector<Dynamic>;
  // The null entry matches no pressed key, and the 32 behind it is still found.
  Dynamic list = Dynamic::array({Dynamic(), Dynamic(32)});
  EXPECT_TRUE(Reflect::callMethod(kb, "anyPressed", V{list}).asBool());
  // A null in place of the array counts as no keys and answers false, while a plain number is a
  // wrong type and throws.
  EXPECT_FALSE(Reflect::callMethod(kb, "anyPressed", V{Dynamic()}).asBool());
  EXPECT_FALSE(Reflect::callMethod(kb, "checkKeyArrayState", V{Dynamic(), Dynamic(1)}).asBool());
  EXPECT_THROW(Reflect::callMethod(kb, "anyPressed", V{Dynamic(32)}), std::exception);
  EXPECT_EQ(Reflect::callMethod(kb, "getKey", V{Dynamic(32)}).objectAs<FlxInput>(), keys->getKey(32));
  EXPECT_TRUE(Reflect::callMethod(kb, "getKey", V{Dynamic(300)}).isNull());
  Dynamic recorded = Reflect::callMethod(kb, "record");
  ASSERT_TRUE(recorded.isArray());
  EXPECT_EQ(Reflect::getPath(recorded, "0.code").asInt(), 32);
  Reflect::setField(kb, "enabled", Dynamic(false));
  EXPECT_FALSE(keys->enabled);
  Reflect::setField(kb, "preventDefaultKeys", Dynamic::array({Dynamic(32)}));
  EXPECT_EQ(keys->preventDefaultKeys, (std::vector<int32_t>{32}));
  // The correction rows read and written as a text-keyed map.
  Dynamic rows = Reflect::field(kb, "_nativeCorrection");
  ASSERT_TRUE(rows.isMap());
  EXPECT_EQ(rows.stringMapBox()->entries.size(), 45u);
  // The map keeps the order of the rows, so the first entry can be checked as well as the count.
  EXPECT_EQ(rows.stringMapBox()->entries.entries().front().first, "0_64");
  EXPECT_EQ(rows.stringMapBox()->entries.get("47_79").asInt(), FlxKey::SLASH);
  Dynamic mine = Dynamic::stringMap();
  mine.stringMapBox()->entries.set("97_65", Dynamic(FlxKey::B));
  // Row names must match the plain decimal form of the two codes. The leading zero makes this a
  // different text, so the event with 97 and 65 resolves to B, not C.
  mine.stringMapBox()->entries.set("097_65", Dynamic(FlxKey::C));
  Reflect::setField(kb, "_nativeCorrection", mine);
  auto e = make<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_DOWN, true, false, 97, 65);
  EXPECT_EQ(keys->resolveKeyCode(*e), FlxKey::B);
  e->charCode = 0;
  // The pair 0 and 65 used to mean END. With its row replaced, the event falls back to its own key
  // code 65, which is A.
  EXPECT_EQ(keys->resolveKeyCode(*e), FlxKey::A);  // the old rows are gone
  EXPECT_THROW(Reflect::setField(kb, "_nativeCorrection", Dynamic(3)), std::exception);
  Dynamic map = Reflect::field(kb, "_keyListMap");
  ASSERT_TRUE(map.isMap());
  EXPECT_EQ(map.intMapBox()->entries.size(), 99u);
  EXPECT_EQ(Reflect::field(kb, "_keyListArray").arrayBox()->items.size(), 99u);
}
