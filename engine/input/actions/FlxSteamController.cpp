/*
 * Answers controller queries with fixed values and registers the data records, the facade and the
 * updater for use by name. Among the facade's functions only `init` changes state, by emptying
 * `controllers`, so the queries depend on no call order and give the same answers before and after
 * `init` or `clear`.
 */
#include "engine/input/actions/FlxSteamController.h"

#include "runtime/Reflect.h"

BT_REFLECT(DigitalActionData, "engine.input.actions.DigitalActionData") {
  c.scriptable();
  c.ctor<bool, bool>();
  c.field("bActive", &DigitalActionData::bActive);
  c.field("bState", &DigitalActionData::bState);
}

// No constructor is registered here, unlike for the digital record.
BT_REFLECT(AnalogActionData, "engine.input.actions.AnalogActionData") {
  c.scriptable();
  c.field("bActive", &AnalogActionData::bActive);
  c.field("x", &AnalogActionData::x);
  c.field("y", &AnalogActionData::y);
}

BT_REFLECT(FlxSteamControllerMetadata, "engine.input.actions.FlxSteamControllerMetadata") {
  c.field("handle", &FlxSteamControllerMetadata::handle);
  c.field("actionSet", &FlxSteamControllerMetadata::actionSet);
  c.field("active", &FlxSteamControllerMetadata::active);
  c.field("connected", &FlxSteamControllerMetadata::connected);
}

BT_REFLECT(FlxSteamController, "engine.input.actions.FlxSteamController") {
  // The two limits are compile-time constants, so they are registered through getters with no
  // setter; the poll times below are ordinary statics and are registered as fields.
  c.staticProperty("MAX_CONTROLLERS", [] { return FlxSteamController::MAX_CONTROLLERS; });
  c.staticProperty("MAX_ORIGINS", [] { return FlxSteamController::MAX_ORIGINS; });
  c.staticField("CONTROLLER_CONNECT_POLL_TIME", &FlxSteamController::CONTROLLER_CONNECT_POLL_TIME);
  c.staticField("ORIGIN_DATA_POLL_TIME", &FlxSteamController::ORIGIN_DATA_POLL_TIME);
  c.staticMethod("init", &FlxSteamController::init);
  c.staticMethod("clear", &FlxSteamController::clear);
  c.staticMethod("getActionSetHandle", &FlxSteamController::getActionSetHandle);
  c.staticMethod("getDigitalActionHandle", &FlxSteamController::getDigitalActionHandle);
  c.staticMethod("getAnalogActionHandle", &FlxSteamController::getAnalogActionHandle);
  c.staticMethod("getCurrentActionSet", &FlxSteamController::getCurrentActionSet);
  c.staticMethod("activateActionSet", &FlxSteamController::activateActionSet);
  c.staticMethod("getFirstActiveHandle", &FlxSteamController::getFirstActiveHandle);
  c.staticMethod("getDigitalActionData", &FlxSteamController::getDigitalActionData);
  c.staticMethod("getAnalogActionData", &FlxSteamController::getAnalogActionData);
}

BT_REFLECT(FlxSteamUpdater, "engine.input.actions.FlxSteamUpdater") {
  c.ctor<>();
  c.field("controllerTime", &FlxSteamUpdater::controllerTime);
  c.field("originTime", &FlxSteamUpdater::originTime);
}

double FlxSteamController::CONTROLLER_CONNECT_POLL_TIME = 0.25;
double FlxSteamController::ORIGIN_DATA_POLL_TIME = 1.0;
std::vector<Ref<FlxSteamControllerMetadata>> FlxSteamController::controllers;
FlxSteamController::Callback FlxSteamController::onControllerConnect;
FlxSteamController::Callback FlxSteamController::onOriginUpdate;

// Drops this list's references to any records it held; calling it again is harmless.
void FlxSteamController::init() { controllers = {}; }

void FlxSteamController::clear() {}

// -1 is also the value `attachTo` tests for in the action sets, so an action given this handle
// receives no Steam input.
int32_t FlxSteamController::getActionSetHandle(const std::string&) { return -1; }

int32_t FlxSteamController::getDigitalActionHandle(const std::string&) { return -1; }

int32_t FlxSteamController::getAnalogActionHandle(const std::string&) { return -1; }

int32_t FlxSteamController::getCurrentActionSet(int32_t) { return -1; }

void FlxSteamController::activateActionSet(int32_t, int32_t) {}

int32_t FlxSteamController::getFirstActiveHandle() { return -1; }

// An empty list, so a caller looping over it does no work.
std::vector<int32_t> FlxSteamController::getConnectedControllers() { return {}; }

// Never null, so both flags can be read without a test. Each caller gets its own object and can
// change it without affecting another.
Ref<DigitalActionData> FlxSteamController::getDigitalActionData(int32_t, int32_t) {
  return make<DigitalActionData>(false, false);
}

// Unlike the digital query this gives null, so callers must test the result before reading `x` or
// `y`.
Ref<AnalogActionData> FlxSteamController::getAnalogActionData(int32_t, int32_t) { return nullptr; }
