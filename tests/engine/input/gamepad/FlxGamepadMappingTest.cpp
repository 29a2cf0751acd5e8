// Model mappings: raw ids to identifiers and back per model and attachment,
// the sticks each model hands out, axis flips, motion axes and labels.
// Expected numbers are the models' published layouts.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/MayflashWiiRemoteID.h"
#include "engine/input/gamepad/id/WiiRemoteID.h"
#include "engine/input/gamepad/id/XInputID.h"
#include "engine/input/gamepad/mappings/LogitechMapping.h"
#include "engine/input/gamepad/mappings/MFiMapping.h"
#include "engine/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/OUYAMapping.h"
#include "engine/input/gamepad/mappings/PS4Mapping.h"
#include "engine/input/gamepad/mappings/PSVitaMapping.h"
#include "engine/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "engine/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "engine/input/gamepad/mappings/SwitchProMapping.h"
#include "engine/input/gamepad/mappings/WiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/XInputMapping.h"
#include "runtime/Reflect.h"

using ID = FlxGamepadInputID;
using Att = FlxGamepadAttachment;
using Label = std::optional<std::string>;

namespace {
// Turns a short model name and an optional attachment into a mapping, then runs tables of expected
// values through getRawID, getID and getInputLabel. Two further tests sweep the models for rules
// that a table row could miss: a button must translate back to itself, and a stick's axis must not
// be a button. Sticks are shared objects owned by the raw-id classes, so mappings of one model
// hand out the same stick, and replacing it affects mappings made later. For the Wii and Mayflash
// models the attachment decides which table and which sticks apply.
Ref<FlxGamepadMapping> mappingFor(const std::string& name, std::optional<Att> att = std::nullopt) {
  if (name == "XInput") return FlxGamepadMapping::create<XInputMapping>(att);
  if (name == "PS4") return FlxGamepadMapping::create<PS4Mapping>(att);
  if (name == "PSVita") return FlxGamepadMapping::create<PSVitaMapping>(att);
  if (name == "Logitech") return FlxGamepadMapping::create<LogitechMapping>(att);
  if (name == "OUYA") return FlxGamepadMapping::create<OUYAMapping>(att);
  if (name == "MFi") return FlxGamepadMapping::create<MFiMapping>(att);
  if (name == "SwitchPro") return FlxGamepadMapping::create<SwitchProMapping>(att);
  if (name == "JoyconL") return FlxGamepadMapping::create<SwitchJoyconLeftMapping>(att);
  if (name == "JoyconR") return FlxGamepadMapping::create<SwitchJoyconRightMapping>(att);
  if (name == "Wii") return FlxGamepadMapping::create<WiiRemoteMapping>(att);
  if (name == "Mayflash") return FlxGamepadMapping::create<MayflashWiiRemoteMapping>(att);
  // "Base" ends up here, and so would a misspelt model name. The base mapping knows no buttons, so
  // its lookups give -1.
  return FlxGamepadMapping::create<FlxGamepadMapping>(att);
}

// An attachment of {} is not the same as Att::NONE: with {} the mapping is made without one and
// set_attachment does not run, while NONE is passed on and selects the sticks for a bare remote.
struct Translation {
  const char* model;
  std::optional<Att> attachment;
  int32_t id;
  int32_t raw;  // getRawID(id)
};

// Kept apart from Translation because the two directions are not exact inverses. On a bare Wii
// remote TILT_PITCH has raw id 2, yet raw 2 translates back to -1.
struct Reverse {
  const char* model;
  std::optional<Att> attachment;
  int32_t raw;
  int32_t id;  // getID(raw)
};

// An empty label means that the model has no text for that identifier.
struct LabelCase {
  const char* model;
  std::optional<Att> attachment;
  int32_t id;
  Label label;
};
}  // namespace

// The answer can depend on the attachment as well as the model. TILT_PITCH on the Wii remote is
// raw 2 when bare, 3 with the nunchuck, and -1 with the classic controller. A result of -1 stands
// for an identifier the model cannot produce, which includes ANY, DPAD and whole sticks on XInput.
TEST(FlxGamepadMapping, IdentifierToRawIdPerModel) {
  const Translation cases[] = {
      {"XInput", {}, ID::A, 6},
      {"XInput", {}, ID::GUIDE, -1},
      {"XInput", {}, ID::LEFT_TRIGGER, 4},
      {"XInput", {}, ID::LEFT_STICK_DIGITAL_UP, 21},
      {"XInput", {}, ID::RIGHT_STICK_DIGITAL_LEFT, 27},
      {"XInput", {}, ID::LEFT_ANALOG_STICK, -1},
      {"XInput", {}, ID::DPAD, -1},
      {"XInput", {}, ID::ANY, -1},
      {"PS4", {}, ID::LEFT_TRIGGER, 4},
      {"PS4", {}, ID::GUIDE, 11},
      {"PS4", {}, ID::LEFT_STICK_DIGITAL_UP, 22},
      {"PSVita", {}, ID::LEFT_TRIGGER, -1},
      {"PSVita", {}, ID::LEFT_STICK_CLICK, -1},
      {"Logitech", {}, ID::GUIDE, 11},
      {"Logitech", {}, ID::X, 8},
      {"Logitech", {}, ID::A, 6},
      {"Logitech", {}, ID::START, 12},
      {"Logitech", {}, ID::LEFT_TRIGGER, 4},
      {"Logitech", {}, ID::LEFT_STICK_DIGITAL_UP, 24},
      {"OUYA", {}, ID::GUIDE, 16777234},
      {"OUYA", {}, ID::START, -1},
      {"OUYA", {}, ID::BACK, -1},
      {"MFi", {}, ID::GUIDE, 11},
      {"SwitchPro", {}, ID::EXTRA_0, 21},
      {"SwitchPro", {}, ID::RIGHT_STICK_DIGITAL_DOWN, 27},
      {"JoyconL", {}, ID::BACK, -1},
      {"JoyconL", {}, ID::EXTRA_0, 10},
      {"JoyconR", {}, ID::RIGHT_TRIGGER, 5},
      {"JoyconR", {}, ID::LEFT_TRIGGER, -1},
      {"JoyconR", {}, ID::RIGHT_STICK_DIGITAL_UP, -1},
      {"Wii", Att::NONE, ID::A, 11},
      {"Wii", Att::NONE, ID::TILT_PITCH, 2},
      {"Wii", Att::NONE, ID::LEFT_STICK_DIGITAL_UP, -1},
      {"Wii", Att::WII_NUNCHUCK, ID::LEFT_STICK_DIGITAL_UP, 28},
      {"Wii", Att::WII_NUNCHUCK, ID::LEFT_STICK_DIGITAL_RIGHT, 31},
      {"Wii", Att::WII_NUNCHUCK, ID::TILT_PITCH, 3},
      {"Wii", Att::WII_NUNCHUCK, ID::TILT_ROLL, 2},
      {"Wii", Att::WII_NUNCHUCK, ID::RIGHT_STICK_DIGITAL_UP, -1},
      {"Wii", Att::WII_CLASSIC_CONTROLLER, ID::RIGHT_STICK_DIGITAL_UP, 32},
      {"Wii", Att::WII_CLASSIC_CONTROLLER, ID::EXTRA_1, 21},
      {"Wii", Att::WII_CLASSIC_CONTROLLER, ID::TILT_PITCH, -1},
      {"Mayflash", Att::WII_CLASSIC_CONTROLLER, ID::RIGHT_STICK_DIGITAL_UP, 30},
      {"Mayflash", Att::WII_CLASSIC_CONTROLLER, ID::RIGHT_STICK_DIGITAL_LEFT, 32},
      {"Mayflash", Att::WII_CLASSIC_CONTROLLER, ID::LEFT_STICK_DIGITAL_UP, 26},
      {"Mayflash", Att::WII_CLASSIC_CONTROLLER, ID::EXTRA_0, -1},
      {"Mayflash", Att::WII_NUNCHUCK, ID::POINTER_X, 2},
      {"Mayflash", Att::NONE, ID::GUIDE, 19},
      {"Base", {}, ID::A, -1},
  };
  for (const auto& c : cases) {
    auto m = mappingFor(c.model, c.attachment);
    // Some identifiers may have no name, so the message falls back to "?".
    EXPECT_EQ(m->getRawID(c.id), c.raw) << c.model << " " << ID::toString(c.id).value_or("?");
  }
}

// One raw id means different things on different models: 22 is left stick up on PS4, left stick
// down on PSVita, and d-pad up on a bare Wii remote. Unknown raw ids and -1 itself give NONE.
TEST(FlxGamepadMapping, RawIdToIdentifierPerModel) {
  const Reverse cases[] = {
      {"XInput", {}, -1, ID::NONE},
      {"XInput", {}, 11, -1},
      {"XInput", {}, 6, ID::A},
      {"XInput", {}, 4, ID::LEFT_TRIGGER},
      {"XInput", {}, 21, ID::LEFT_STICK_DIGITAL_UP},
      {"XInput", {}, 28, ID::RIGHT_STICK_DIGITAL_RIGHT},
      {"XInput", {}, 30, -1},
      {"PS4", {}, 4, ID::LEFT_TRIGGER},
      {"PS4", {}, 5, ID::RIGHT_TRIGGER},
      {"PS4", {}, 22, ID::LEFT_STICK_DIGITAL_UP},
      {"PS4", {}, -1, -1},
      {"MFi", {}, 5, ID::RIGHT_TRIGGER},
      {"PSVita", {}, 22, ID::LEFT_STICK_DIGITAL_DOWN},
      {"PSVita", {}, 21, ID::LEFT_STICK_DIGITAL_UP},
      {"Logitech", {}, 0, ID::NONE},  // the sticks' axes are no buttons
      {"Logitech", {}, 1, ID::NONE},
      {"Logitech", {}, 6, ID::A},
      {"Logitech", {}, 8, ID::X},
      {"Logitech", {}, 11, ID::GUIDE},
      {"OUYA", {}, 16777234, ID::GUIDE},
      {"SwitchPro", {}, 21, ID::EXTRA_0},
      {"JoyconR", {}, 23, ID::LEFT_STICK_DIGITAL_DOWN},
      {"JoyconL", {}, 26, -1},
      {"Wii", Att::NONE, 11, ID::A},
      {"Wii", Att::NONE, 22, ID::DPAD_UP},
      {"Wii", Att::NONE, 2, -1},
      {"Wii", Att::WII_NUNCHUCK, 28, ID::LEFT_STICK_DIGITAL_UP},
      {"Mayflash", Att::WII_NUNCHUCK, 29, ID::LEFT_STICK_DIGITAL_RIGHT},
      {"Wii", Att::WII_NUNCHUCK, 3, -1},
      {"Wii", Att::WII_CLASSIC_CONTROLLER, 32, ID::RIGHT_STICK_DIGITAL_UP},
      {"Wii", Att::WII_CLASSIC_CONTROLLER, 30, ID::LEFT_STICK_DIGITAL_LEFT},
      {"Mayflash", Att::WII_CLASSIC_CONTROLLER, 26, ID::LEFT_STICK_DIGITAL_UP},
      {"Mayflash", Att::WII_CLASSIC_CONTROLLER, 30, ID::RIGHT_STICK_DIGITAL_UP},
      {"Mayflash", Att::WII_CLASSIC_CONTROLLER, 33, ID::RIGHT_STICK_DIGITAL_RIGHT},
      {"Mayflash", Att::WII_NUNCHUCK, 2, -1},
      {"Base", {}, 6, -1},
  };
  for (const auto& c : cases) {
    auto m = mappingFor(c.model, c.attachment);
    EXPECT_EQ(m->getID(c.raw), c.id) << c.model << " raw " << c.raw;
  }
}

namespace {
// One combination for the sweeps below, which take their expectations from the mapping itself and
// so need no expected values here.
struct ModelCase {
  const char* model;
  std::optional<Att> attachment;
};
// The sweeps cover only what is listed here, so a new model needs a row as well as a branch in
// mappingFor. Wii and Mayflash appear three times because each attachment has its own layout. An
// unknown name would pass unnoticed, since the base mapping has nothing to check.
const ModelCase kEveryModel[] = {
    {"XInput", {}},
    {"PS4", {}},
    {"PSVita", {}},
    {"Logitech", {}},
    {"OUYA", {}},
    {"MFi", {}},
    {"SwitchPro", {}},
    {"JoyconL", {}},
    {"JoyconR", {}},
    {"Wii", Att::NONE},
    {"Wii", Att::WII_NUNCHUCK},
    {"Wii", Att::WII_CLASSIC_CONTROLLER},
    {"Mayflash", Att::NONE},
    {"Mayflash", Att::WII_NUNCHUCK},
    {"Mayflash", Att::WII_CLASSIC_CONTROLLER},
};

// Tilt and pointer identifiers are values read from axes, never reported as
// a pressed button.
bool isValueAxis(int32_t id) {
  // These identifiers can have a raw id without a way back, so the round trip below has to leave
  // them out.
  return id == ID::TILT_PITCH || id == ID::TILT_ROLL || id == ID::POINTER_X || id == ID::POINTER_Y;
}
}  // namespace

TEST(FlxGamepadMapping, EveryMappedButtonTranslatesBackToItsIdentifier) {
  // A button that is seen pressed must be reported as the identifier that
  // asks for it, or a "press a button to bind" screen binds something else.
  for (const auto& m : kEveryModel) {
    auto mapping = mappingFor(m.model, m.attachment);
    // Starting at A skips ANY and NONE, which are not single buttons. The end is the highest
    // identifier, 41, and the unnamed numbers 22 to 25 in between are asked for too.
    for (int32_t id = ID::A; id <= ID::RIGHT_STICK_DIGITAL_LEFT; ++id) {
      if (isValueAxis(id)) continue;
      const int32_t raw = mapping->getRawID(id);
      // The model lacks this button. Going on would ask getID(-1), which gives NONE and not the
      // identifier.
      if (raw == -1) continue;
      // If two identifiers shared a raw id, getID could return only one of them, and the check
      // would fail for the other.
      EXPECT_EQ(mapping->getID(raw), id) << m.model << " " << ID::toString(id).value_or("?") << " raw " << raw;
    }
  }
}

TEST(FlxGamepadMapping, NoButtonSharesARawIdWithAStickAxis) {
  // The platform reports every control once: a raw id that is a stick's
  // axis cannot also be a button, or moving the stick presses it.
  for (const auto& m : kEveryModel) {
    auto mapping = mappingFor(m.model, m.attachment);
    // The sticks come from the mapping, so the check follows whatever axes a model declares;
    // XInput's left stick, for example, uses axes 0 and 1.
    for (const FlxGamepadAnalogStick* stick : {mapping->leftStick.get(), mapping->rightStick.get()}) {
      // A model may lack a stick: the Joy-Cons have no right one, nor does the Wii remote with a
      // nunchuck.
      if (!stick) continue;
      for (int32_t axis : {stick->x, stick->y})
        EXPECT_EQ(mapping->getID(axis), ID::NONE) << m.model << " axis " << axis;
    }
  }
}

// A model's own label is given even for a button it cannot press: PSVita has no raw id for
// LEFT_TRIGGER and still answers "l2". Without an own label the raw id decides, so OUYA, which has
// none for START, gives no label at all.
TEST(FlxGamepadMapping, LabelsOwnTableFirstThenBaseWhenMapped) {
  const LabelCase cases[] = {
      {"XInput", {}, ID::GUIDE, std::nullopt},
      {"XInput", {}, ID::A, "a"},
      {"XInput", {}, ID::LEFT_STICK_DIGITAL_UP, "ls-up"},
      {"XInput", {}, ID::TILT_PITCH, std::nullopt},
      {"PS4", {}, ID::GUIDE, "ps"},
      {"PS4", {}, ID::DPAD_UP, "up"},
      {"MFi", {}, ID::GUIDE, "guide"},
      {"PSVita", {}, ID::LEFT_TRIGGER, "l2"},
      {"PSVita", {}, ID::GUIDE, std::nullopt},
      {"Logitech", {}, ID::START, "10"},
      {"OUYA", {}, ID::START, std::nullopt},
      {"OUYA", {}, ID::A, "o"},
      {"SwitchPro", {}, ID::EXTRA_0, "capture"},
      {"SwitchPro", {}, ID::A, "b"},
      {"JoyconR", {}, ID::LEFT_TRIGGER, std::nullopt},
      {"JoyconL", {}, ID::BACK, std::nullopt},
      {"JoyconL", {}, ID::START, "minus"},
      {"JoyconL", {}, ID::LEFT_STICK_CLICK, "ls-click"},
      {"Wii", Att::NONE, ID::A, "a"},
      {"Wii", Att::NONE, ID::X, "1"},
      {"Wii", Att::WII_NUNCHUCK, ID::LEFT_TRIGGER, "z"},
      {"Wii", Att::WII_CLASSIC_CONTROLLER, ID::EXTRA_1, "2"},
      {"Wii", Att::WII_CLASSIC_CONTROLLER, ID::START, "plus"},
      {"Mayflash", Att::WII_CLASSIC_CONTROLLER, ID::EXTRA_0, "1"},
      {"Base", {}, ID::A, std::nullopt},
  };
  for (const auto& c : cases) {
    auto m = mappingFor(c.model, c.attachment);
    EXPECT_EQ(m->getInputLabel(c.id), c.label) << c.model << " " << ID::toString(c.id).value_or("?");
  }
  // The label tables behind the attachments can be asked directly, without a mapping. BACK is
  // "minus" on the bare remote and has no label in the nunchuck table.
  EXPECT_EQ(WiiRemoteMapping::getLabelDefault(ID::BACK), "minus");
  EXPECT_EQ(WiiRemoteMapping::getLabelNunchuk(ID::BACK), std::nullopt);
  EXPECT_EQ(WiiRemoteMapping::getLabelClassicController(ID::GUIDE), std::nullopt);
}

TEST(FlxGamepadMapping, SticksFlagsAndAxisQuestions) {
  auto x = mappingFor("XInput");
  // Compares addresses: the mapping has to hand out the shared stick itself, not an equal copy.
  EXPECT_EQ(x->leftStick.get(), XInputID::LEFT_ANALOG_STICK().get());
  EXPECT_EQ(x->getAnalogStick(ID::RIGHT_ANALOG_STICK), XInputID::RIGHT_ANALOG_STICK().get());
  EXPECT_EQ(x->getAnalogStick(ID::DPAD), nullptr);
  EXPECT_FALSE(x->supportsMotion);
  auto ps4 = mappingFor("PS4");
  EXPECT_TRUE(ps4->supportsMotion);
  EXPECT_TRUE(ps4->supportsPointer);
  auto vita = mappingFor("PSVita");
  // Axes 1 and 3 are flipped, while 0 keeps its sign.
  EXPECT_TRUE(vita->isAxisFlipped(1));
  EXPECT_TRUE(vita->isAxisFlipped(3));
  EXPECT_FALSE(vita->isAxisFlipped(0));
  // Either half has a single stick, and it is given as the left one, for the right Joy-Con too.
  for (const char* joy : {"JoyconL", "JoyconR"}) {
    auto m = mappingFor(joy);
    EXPECT_NE(m->leftStick, nullptr) << joy;
    EXPECT_EQ(m->getAnalogStick(ID::RIGHT_ANALOG_STICK), nullptr) << joy;
    EXPECT_TRUE(m->supportsMotion) << joy;
  }
  auto base = mappingFor("Base");
  EXPECT_FALSE(base->isAxisFlipped(0));
  EXPECT_FALSE(base->isAxisForMotion(2));
  EXPECT_EQ(base->get_attachment(), Att::NONE);
  EXPECT_FALSE(base->manufacturer);
}

TEST(FlxGamepadMapping, WiiSticksFollowTheAttachment) {
  // Made without an attachment: reports NONE but set_attachment never ran.
  auto bare = mappingFor("Wii");
  EXPECT_EQ(bare->get_attachment(), Att::NONE);
  EXPECT_EQ(bare->leftStick, nullptr);
  // Motion support does not wait for an attachment, unlike the sticks.
  EXPECT_TRUE(bare->supportsMotion);

  auto wii = mappingFor("Wii", Att::WII_CLASSIC_CONTROLLER);
  EXPECT_EQ(wii->leftStick.get(), WiiRemoteID::LEFT_ANALOG_STICK().get());
  EXPECT_EQ(wii->rightStick.get(), WiiRemoteID::RIGHT_ANALOG_STICK().get());
  // Axis 2 does not carry motion here, in line with TILT_PITCH having no raw id under the classic
  // controller.
  EXPECT_FALSE(wii->isAxisForMotion(2));
  // Changing the attachment on a live mapping has to replace both sticks, or the classic
  // controller's right stick would linger.
  wii->set_attachment(Att::NONE);
  EXPECT_EQ(wii->leftStick.get(), WiiRemoteID::REMOTE_DPAD().get());
  EXPECT_EQ(wii->rightStick, nullptr);
  // The bare remote has no stick, so its d-pad stands in as the left one and yields directions
  // only, no analog values.
  EXPECT_EQ(wii->leftStick->mode, FlxAnalogToDigitalMode::ONLY_DIGITAL);
  EXPECT_TRUE(wii->isAxisForMotion(2));
  EXPECT_TRUE(wii->isAxisFlipped(4));
  wii->set_attachment(Att::WII_NUNCHUCK);
  EXPECT_EQ(wii->rightStick, nullptr);
  EXPECT_TRUE(wii->isAxisForMotion(3));

  auto may = mappingFor("Mayflash", Att::WII_NUNCHUCK);
  EXPECT_TRUE(may->supportsPointer);
  // The flip of axis 4 belongs to the Wii remote's mapping and does not carry over to the
  // adapter's.
  EXPECT_FALSE(may->isAxisFlipped(4));
  EXPECT_EQ(may->leftStick.get(), MayflashWiiRemoteID::LEFT_ANALOG_STICK().get());
}

TEST(FlxGamepadMapping, ReachableByNameWithAttachmentThroughItsSetter) {
  Ref<Object> m = Reflect::createInstance("engine.input.gamepad.mappings.WiiRemoteMapping");
  Dynamic d(m);
  // Created by name without arguments, the mapping has no attachment applied, so there is no stick
  // yet.
  EXPECT_TRUE(Reflect::field(d, "leftStick").isNull());
  // The write by name must go through set_attachment. Storing the value alone would leave
  // leftStick null for the next check.
  Reflect::setField(d, "attachment", Reflect::resolveEnum("engine.input.gamepad.FlxGamepadAttachment")->create("NONE"));
  EXPECT_EQ(Reflect::field(d, "leftStick").object(), WiiRemoteID::REMOTE_DPAD().get());
  EXPECT_EQ(Reflect::callMethod(d, "getRawID", std::vector<Dynamic>{ID::A}).asInt(), 11);
  // A plain number is refused; the property takes a value of the enumeration.
  EXPECT_THROW(Reflect::setField(d, "attachment", Dynamic(3)), Error);
  EXPECT_NE(Reflect::resolveEnum("engine.input.gamepad.mappings.Manufacturer"), nullptr);
  // A raw-id class's stick can be read and replaced by name.
  Dynamic xid = Reflect::resolvePath("engine.input.gamepad.id.XInputID");
  EXPECT_EQ(Reflect::field(xid, "A").asInt(), 6);
  // The stick is static and shared by the whole process, so the original is kept for putting back
  // at the end.
  Ref<FlxGamepadAnalogStick> saved = XInputID::LEFT_ANALOG_STICK();
  auto other = make<FlxGamepadAnalogStick>(0, 1, FlxGamepadAnalogStickSettings{.up = 40});
  Reflect::setField(xid, "LEFT_ANALOG_STICK", Dynamic(Ref<Object>(other)));
  // A mapping made after the swap reads the new stick. Up comes from the stick's own raw id, so it
  // is now 40 where it was 21.
  EXPECT_EQ(mappingFor("XInput")->getRawID(ID::LEFT_STICK_DIGITAL_UP), 40);
  // Without this, later tests in the same process would get 40 for the left stick's up direction.
  XInputID::LEFT_ANALOG_STICK() = saved;
}

TEST(FlxGamepadAnalogStick, SettingsReplaceOnlyWhatTheyGive) {
  // With no settings given, the four directions have no raw id, the threshold is 0.5, and the mode
  // is BOTH.
  FlxGamepadAnalogStick bare(0, 1);
  EXPECT_EQ(bare.rawUp, -1);
  EXPECT_EQ(bare.rawDown, -1);
  EXPECT_EQ(bare.rawLeft, -1);
  EXPECT_EQ(bare.rawRight, -1);
  EXPECT_EQ(bare.digitalThreshold, 0.5);
  EXPECT_EQ(bare.mode, FlxAnalogToDigitalMode::BOTH);
  // Designated initialisers have to follow the order in which the fields are declared.
  FlxGamepadAnalogStick some(2, 3, {.up = 7, .down = 8});
  EXPECT_EQ(some.rawUp, 7);
  EXPECT_EQ(some.rawDown, 8);
  EXPECT_EQ(some.rawLeft, -1);
  EXPECT_EQ(some.rawRight, -1);
  EXPECT_EQ(some.digitalThreshold, 0.5);
  EXPECT_EQ(some.mode, FlxAnalogToDigitalMode::BOTH);

  // By name, from a record; null fields keep defaults, wrong types are refused.
  auto rec = make<DynRecord>();
  // Record keys are the short setting names: "left" fills rawLeft and "threshold" fills
  // digitalThreshold.
  rec->fields.set("left", Dynamic(4));
  rec->fields.set("threshold", Dynamic(0.25));
  // Present but null, which must count as not given, so the mode stays BOTH.
  rec->fields.set("mode", Dynamic());
  Ref<Object> s =
      Reflect::createInstance("engine.input.gamepad.FlxGamepadAnalogStick", std::vector<Dynamic>{0, 1, Dynamic(rec)});
  auto* stick = static_cast<FlxGamepadAnalogStick*>(s.get());
  EXPECT_EQ(stick->rawLeft, 4);
  EXPECT_EQ(stick->digitalThreshold, 0.25);
  EXPECT_EQ(stick->mode, FlxAnalogToDigitalMode::BOTH);
  // Added to the record that was just accepted, so the text in "up" is the only reason for the
  // failure.
  rec->fields.set("up", Dynamic("north"));
  EXPECT_THROW(
      Reflect::createInstance("engine.input.gamepad.FlxGamepadAnalogStick", std::vector<Dynamic>{0, 1, Dynamic(rec)}),
      Error);
  // The whole text is compared, so the order of the fields and the way 0.5 is written are fixed
  // too.
  EXPECT_EQ(some.toString(),
            "(x: 2 | y: 3 | rawUp: 7 | rawDown: 8 | rawLeft: -1 | rawRight: -1 | digitalThreshold: 0.5 | mode: "
            "FlxAnalogToDigitalMode.BOTH)");
}
