#pragma once
// A gamepad model's translation between its raw control numbers and the
// engine's input identifiers (FlxGamepadInputID), its analog sticks, the raw
// axes it reports inverted or as motion, and short labels in the model's own
// button names. Each model has one subclass and one raw-id class holding its
// numbers and its shared sticks; a gamepad owns one mapping and asks it on
// every conversion. -1 is "no such input" in both numberings.
//
// Mappings are made by `create`, which runs the model's `set_attachment`
// (only when an attachment is given) and then its `initValues`, in that
// order, after construction.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/input/gamepad/FlxGamepadAnalogStick.h"
#include "engine/input/gamepad/FlxGamepadAttachment.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

// A maker of controllers; no mapping sets it.
enum class Manufacturer { GooglePepper, AdobeWindows, Unknown };
BT_ENUM(Manufacturer);

class FlxGamepadMapping : public Object {
  BT_CLASS(FlxGamepadMapping, Object)

 public:
  // One row of a model's fixed table: identifier and raw id.
  struct RawRow {
    int32_t id;
    int32_t raw;
  };
  struct LabelRow {
    int32_t id;
    const char* label;
  };

  bool supportsMotion = false;
  bool supportsPointer = false;
  // Sticks of the model's raw-id class (shared, never made here); either may be empty.
  Ref<FlxGamepadAnalogStick> leftStick;
  Ref<FlxGamepadAnalogStick> rightStick;
  FlxGamepadAttachment get_attachment() const { return attachment_; }
  std::optional<Manufacturer> manufacturer;

  // A new mapping of class M: set_attachment when an attachment is given,
  // then initValues.
  template <class M>
  static Ref<M> create(std::optional<FlxGamepadAttachment> withAttachment = std::nullopt) {
    Ref<M> m = make<M>();
    if (withAttachment) m->set_attachment(*withAttachment);
    m->initValues();
    return m;
  }

  // Fills in the model's sticks and flags.
  virtual void initValues() {}
  // Raw id to identifier; -1 when the model has none.
  virtual int32_t getID(int32_t rawID) const;
  // Identifier to raw id; -1 when the model has none.
  virtual int32_t getRawID(int32_t ID) const;
  virtual bool isAxisFlipped(int32_t axisID) const;
  virtual bool isAxisForMotion(int32_t axisID) const;
  virtual FlxGamepadAttachment set_attachment(FlxGamepadAttachment value);
  // The model's label for the identifier; the base gives the common labels,
  // none where the model has no raw id for the identifier.
  virtual std::optional<std::string> getInputLabel(int32_t ID) const;

  // leftStick for LEFT_ANALOG_STICK, rightStick for RIGHT_ANALOG_STICK, else null.
  FlxGamepadAnalogStick* getAnalogStick(int32_t ID) const;

 protected:
  // Identifier to raw id through the rows; the eight digital stick
  // directions come from the raw-id class's sticks (`left`, `right`).
  static int32_t rawFromRows(std::span<const RawRow> rows, int32_t ID, const FlxGamepadAnalogStick* left,
                             const FlxGamepadAnalogStick* right);
  // Raw id to identifier: the first row with that raw id (motion and
  // pointer axes are not translated back); then, when `compareSticks`, the
  // directions of this mapping's own left stick, then its right stick.
  int32_t idFromRows(std::span<const RawRow> rows, int32_t rawID, bool compareSticks = true) const;
  // The model's own label for the identifier, else the base label.
  std::optional<std::string> labelFromRows(std::span<const LabelRow> rows, int32_t ID) const;
  // The label of the rows only (none when not listed).
  static std::optional<std::string> findLabel(std::span<const LabelRow> rows, int32_t ID);

 private:
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter.
  FlxGamepadAttachment attachment_ = FlxGamepadAttachment::NONE;
};
