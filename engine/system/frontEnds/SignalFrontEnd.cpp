/*
 * Creates the game's lifecycle signals and publishes them by name. Reads go directly to the
 * fields, while writes pass through setSignal, which checks the type before replacing the handle.
 */
#include "engine/system/frontEnds/SignalFrontEnd.h"

#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {
// Writes by name must keep a signal of the right kind in every field: the
// game object dispatches them without a null test.
template <class S, Ref<S> SignalFrontEnd::*F>
void setSignal(SignalFrontEnd& self, const Dynamic& v) {
  // The cast tests the object's actual type, so a null, a non-object or a signal not of type S
  // ends in the error below. The field is assigned only after that test and keeps its previous
  // signal on failure.
  S* s = v.isObject() ? dynamic_cast<S*>(v.object()) : nullptr;
  if (!s) throw Error("Invalid value for a signal field: " + v.toString());
  self.*F = Ref<S>(s);
}
}  // namespace

// The field is a template argument, so each line below gets its own setter function with the
// member built in.
#define BT_SIGNAL_FIELD(NAME, TYPE) c.property(#NAME, &SignalFrontEnd::NAME, &setSignal<TYPE, &SignalFrontEnd::NAME>)

BT_REFLECT(SignalFrontEnd, "engine.system.frontEnds.SignalFrontEnd") {
  c.scriptable();
  using S = SignalFrontEnd::Signal;
  BT_SIGNAL_FIELD(preStateSwitch, S);
  BT_SIGNAL_FIELD(postStateSwitch, S);
  // Registered with a getter alone, like gameStarted below, so neither name goes through
  // setSignal.
  c.property("stateSwitched", &SignalFrontEnd::get_stateSwitched);
  BT_SIGNAL_FIELD(preStateCreate, SignalFrontEnd::StateSignal);
  BT_SIGNAL_FIELD(gameResized, SignalFrontEnd::SizeSignal);
  BT_SIGNAL_FIELD(preGameReset, S);
  BT_SIGNAL_FIELD(postGameReset, S);
  BT_SIGNAL_FIELD(preGameStart, S);
  BT_SIGNAL_FIELD(postGameStart, S);
  c.property("gameStarted", &SignalFrontEnd::get_gameStarted);
  BT_SIGNAL_FIELD(preUpdate, S);
  BT_SIGNAL_FIELD(postUpdate, S);
  BT_SIGNAL_FIELD(preDraw, S);
  BT_SIGNAL_FIELD(postDraw, S);
  BT_SIGNAL_FIELD(focusGained, S);
  BT_SIGNAL_FIELD(focusLost, S);
}
#undef BT_SIGNAL_FIELD

// Every signal exists once construction ends, which together with the checked setter means
// dispatchers find no empty field.
SignalFrontEnd::SignalFrontEnd()
    : preStateSwitch(make<Signal>()),
      postStateSwitch(make<Signal>()),
      preStateCreate(make<StateSignal>()),
      gameResized(make<SizeSignal>()),
      preGameReset(make<Signal>()),
      postGameReset(make<Signal>()),
      preGameStart(make<Signal>()),
      postGameStart(make<Signal>()),
      preUpdate(make<Signal>()),
      postUpdate(make<Signal>()),
      preDraw(make<Signal>()),
      postDraw(make<Signal>()),
      focusGained(make<Signal>()),
      focusLost(make<Signal>()) {}

