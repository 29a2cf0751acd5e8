#pragma once
// The engine's side of a platform controller service: a static facade, the
// digital-action data record it answers with, and an input manager that
// would poll it.
//
// No controller service is linked into this engine, so the facade answers
// every query with its "none" value: handle -1, no controllers, digital data
// neither active nor on, no analog data. Callers (the Steam action inputs,
// the action-set register and the action manager) therefore behave as if no
// such controller were ever connected. A real service would go behind the
// same operations.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/FlxInput.h"
#include "engine/input/IFlxInputManager.h"
#include "engine/util/FlxSignal.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

// The state of one digital action on one controller.
class DigitalActionData : public Object {
  BT_CLASS(DigitalActionData, Object)
 public:
  DigitalActionData(bool bActive = false, bool bState = false) : bActive(bActive), bState(bState) {}

  bool bActive = false;  // the action is currently available
  bool bState = false;   // the action is on
};

// The state of one analog action on one controller. The facade never makes
// one (it has no service to ask); the type names what a service would give.
class AnalogActionData : public Object {
  BT_CLASS(AnalogActionData, Object)
 public:
  bool bActive = false;
  double x = 0.0;
  double y = 0.0;
};

// One controller of the service. Nothing makes one without a service.
class FlxSteamControllerMetadata : public Object {
  BT_CLASS(FlxSteamControllerMetadata, Object)
 public:
  int32_t handle = -1;
  int32_t actionSet = -1;
  bool active = false;
  // The controller's connection as a four-state input.
  Ref<FlxInput> connected = make<FlxInput>(0);
};

class FlxSteamController {
  BT_INTERFACE(FlxSteamController)

 public:
  FlxSteamController() = delete;

  // A callback without arguments; a method bound to an engine object holds
  // that object weakly, so a stored callback never keeps its owner alive and
  // never calls it once it is gone.
  using Callback = FlxSignalListener<>;

  static constexpr int32_t MAX_CONTROLLERS = 0;
  static constexpr int32_t MAX_ORIGINS = 0;
  // Poll intervals a service would use; nothing reads them here.
  static double CONTROLLER_CONNECT_POLL_TIME;
  static double ORIGIN_DATA_POLL_TIME;

  // One record per connected controller; empty after `init`.
  static std::vector<Ref<FlxSteamControllerMetadata>> controllers;
  // Installed by the action manager; nothing calls them without a service.
  static Callback onControllerConnect;
  static Callback onOriginUpdate;

  // `controllers` becomes a new empty list.
  static void init();
  // Nothing to release without a service.
  static void clear();

  static int32_t getActionSetHandle(const std::string& name);
  static int32_t getDigitalActionHandle(const std::string& name);
  static int32_t getAnalogActionHandle(const std::string& name);
  static int32_t getCurrentActionSet(int32_t controllerHandle);
  static void activateActionSet(int32_t controllerHandle, int32_t actionSetHandle);
  static int32_t getFirstActiveHandle();
  static std::vector<int32_t> getConnectedControllers();
  // A new record each call, neither active nor on.
  static Ref<DigitalActionData> getDigitalActionData(int32_t controllerHandle, int32_t actionHandle);
  // Null: there is no analog data without a service.
  static Ref<AnalogActionData> getAnalogActionData(int32_t controllerHandle, int32_t actionHandle);
};

// The input manager that would poll the service for connections and button
// origins. Every operation does nothing; nothing creates or registers one.
class FlxSteamUpdater : public IFlxInputManager {
  BT_CLASS(FlxSteamUpdater, IFlxInputManager)
 public:
  double controllerTime = 0.0;
  double originTime = 0.0;

  void destroy() override {}
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}
};
