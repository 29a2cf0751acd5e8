#include "platform/GameInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

#include "runtime/Trace.h"

namespace platform {

namespace {
// The listed devices in connection order, and the live GameInput objects
// that hear about them.
// Both outlive every static holder of a GameInput (never destroyed), so a
// GameInput released at program exit still finds its list.
std::vector<Ref<GameInputDevice>>& devices() {
  static auto* list = new std::vector<Ref<GameInputDevice>>();
  return *list;
}
std::vector<GameInput*>& listeners() {
  static auto* list = new std::vector<GameInput*>();
  return *list;
}
bool gOpened = false;

// clang-format off
const char* const kControlNames[GameInputDevice::NUM_AXES + GameInputDevice::NUM_BUTTONS] = {
    "AXIS_LEFT_X", "AXIS_LEFT_Y", "AXIS_RIGHT_X", "AXIS_RIGHT_Y", "AXIS_LEFT_TRIGGER", "AXIS_RIGHT_TRIGGER",
    "BUTTON_A", "BUTTON_B", "BUTTON_X", "BUTTON_Y", "BUTTON_BACK", "BUTTON_GUIDE", "BUTTON_START",
    "BUTTON_LEFT_STICK", "BUTTON_RIGHT_STICK", "BUTTON_LEFT_SHOULDER", "BUTTON_RIGHT_SHOULDER",
    "BUTTON_DPAD_UP", "BUTTON_DPAD_DOWN", "BUTTON_DPAD_LEFT", "BUTTON_DPAD_RIGHT"};
// clang-format on

// SDL's axis positions run from -32768 to 32767; triggers from 0 to 32767.
double axisValue(int axis, int raw) {
  double v = raw / 32767.0;
  const double low = axis >= SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0.0 : -1.0;
  return std::clamp(v, low, 1.0);
}
}  // namespace

// ---- controls and devices

GameInputControl::GameInputControl(GameInputDevice* device, std::string id, double minValue, double maxValue)
    : device_(device), id_(std::move(id)), min_(minValue), max_(maxValue) {}

GameInputDevice::GameInputDevice(std::string id, std::string name) : id_(std::move(id)), name_(std::move(name)) {
  controls_.reserve(NUM_AXES + NUM_BUTTONS);
  for (int i = 0; i < NUM_AXES + NUM_BUTTONS; ++i) {
    const double low =
        i < NUM_AXES && i != SDL_CONTROLLER_AXIS_TRIGGERLEFT && i != SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? -1.0 : 0.0;
    controls_.push_back(make<GameInputControl>(this, kControlNames[i], low, 1.0));
  }
}

GameInputControl* GameInputDevice::getControlAt(int index) const {
  if (index < 0 || index >= numControls()) return nullptr;
  return controls_[static_cast<size_t>(index)].get();
}

GameInputEvent::GameInputEvent(std::string type, bool bubbles, bool cancelable, Ref<GameInputDevice> device)
    : Event(std::move(type), bubbles, cancelable), device(std::move(device)) {}

Ref<Event> GameInputEvent::clone() const { return make<GameInputEvent>(type(), bubbles(), cancelable(), device); }

// ---- the device list

GameInputDevice* GameInput::findByInstance(int32_t instanceId) {
  for (const Ref<GameInputDevice>& d : devices())
    if (d->instanceId_ == instanceId) return d.get();
  return nullptr;
}

// Opens the controller at a joystick index and lists it, unless it is
// already listed (SDL reports controllers present at start-up both to the
// start-up scan and as added events) or is gone again (added and removed
// before the pump saw the addition).
void GameInput::openController(int index) {
  if (!SDL_IsGameController(index)) return;
  SDL_GameController* gc = SDL_GameControllerOpen(index);
  if (!gc) {
    BT_TRACE(std::string("could not open game controller: ") + SDL_GetError());
    return;
  }
  const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  if (findByInstance(instance)) {
    SDL_GameControllerClose(gc);  // opening again only counted another reference
    return;
  }
  char guid[33] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(gc)), guid, sizeof guid);
  const char* name = SDL_GameControllerName(gc);
  auto device = make<GameInputDevice>(guid, name ? name : "");
  device->controller_ = gc;
  device->instanceId_ = instance;
  // A control held while the controller is plugged in reads as held at once.
  for (int a = 0; a < GameInputDevice::NUM_AXES; ++a)
    device->getControlAt(a)->value =
        axisValue(a, SDL_GameControllerGetAxis(gc, static_cast<SDL_GameControllerAxis>(a)));
  for (int b = 0; b < GameInputDevice::NUM_BUTTONS; ++b)
    device->getControlAt(GameInputDevice::NUM_AXES + b)->value =
        SDL_GameControllerGetButton(gc, static_cast<SDL_GameControllerButton>(b)) ? 1.0 : 0.0;
  addDevice(device);
}

GameInput::GameInput() {
  initialize();
  listeners().push_back(this);
}

GameInput::~GameInput() { std::erase(listeners(), this); }

int GameInput::numDevices() { return static_cast<int>(devices().size()); }

GameInputDevice* GameInput::getDeviceAt(int index) {
  if (index < 0 || index >= numDevices()) return nullptr;
  return devices()[static_cast<size_t>(index)].get();
}

bool GameInput::initialize() {
  if (gOpened) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    BT_TRACE(std::string("game controllers are not available: ") + SDL_GetError());
    return false;
  }
  gOpened = true;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) openController(i);
  return true;
}

void GameInput::shutdown() {
  while (!devices().empty()) removeDevice(devices().back().get());
  if (gOpened) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  gOpened = false;
}

bool GameInput::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (gOpened) openController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (GameInputDevice* d = findByInstance(e.cdevice.which)) removeDevice(d);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (GameInputDevice* d = findByInstance(e.caxis.which))
        if (e.caxis.axis < GameInputDevice::NUM_AXES)
          d->getControlAt(e.caxis.axis)->value = axisValue(e.caxis.axis, e.caxis.value);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Buttons past the standard fifteen (paddles, touch pad) are not controls.
      if (GameInputDevice* d = findByInstance(e.cbutton.which))
        if (e.cbutton.button < GameInputDevice::NUM_BUTTONS)
          d->getControlAt(GameInputDevice::NUM_AXES + e.cbutton.button)->value =
              e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0 : 0.0;
      return true;
    default:
      return false;
  }
}

void GameInput::addDevice(const Ref<GameInputDevice>& device) {
  if (!device || device->connected_) return;
  device->connected_ = true;
  devices().push_back(device);
  broadcast(GameInputEvent::DEVICE_ADDED, device);
}

void GameInput::removeDevice(GameInputDevice* device) {
  auto& list = devices();
  auto it = std::find_if(list.begin(), list.end(), [&](const Ref<GameInputDevice>& d) { return d.get() == device; });
  if (it == list.end()) return;
  Ref<GameInputDevice> hold = *it;
  list.erase(it);
  hold->connected_ = false;
  hold->enabled = false;
  for (const Ref<GameInputControl>& c : hold->controls_) c->value = 0;
  if (hold->controller_) {
    SDL_GameControllerClose(static_cast<SDL_GameController*>(hold->controller_));
    hold->controller_ = nullptr;
  }
  broadcast(GameInputEvent::DEVICE_REMOVED, hold);
}

void GameInput::broadcast(const char* type, const Ref<GameInputDevice>& device) {
  // A listener may create or drop GameInput objects: walk a copy and skip
  // those gone meanwhile; a counted object is held while it dispatches.
  const std::vector<GameInput*> targets = listeners();
  for (GameInput* g : targets) {
    if (std::find(listeners().begin(), listeners().end(), g) == listeners().end()) continue;
    Ref<GameInput> hold(g->refCount() > 0 ? g : nullptr);
    auto ev = make<GameInputEvent>(type, false, false, device);
    g->dispatchEvent(*ev);
  }
}
}  // namespace platform
