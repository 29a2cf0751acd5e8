/*
 * Registers a shader pass with reflection and gives it empty bodies, so code that drives a pass
 * runs without any effect on the picture.
 */
#include "engine/effects/postprocess/PostProcess.h"

#include "runtime/Reflect.h"

BT_REFLECT(PostProcess, "engine.effects.postprocess.PostProcess") {
  c.scriptable();
  c.ctor<std::string>();
  // A lambda handles the optional argument: with an empty argument list `to` stays null, which
  // matches the C++ default of enable.
  c.method("enable", [](PostProcess& p, Args a) -> Dynamic {
    Ref<PostProcess> to;
    if (!a.empty()) fromDynamic(a[0], to);
    p.enable(to.get());
    return Dynamic();
  });
  c.method("capture", &PostProcess::capture);
  c.method("rebuild", &PostProcess::rebuild);
  c.method("update", &PostProcess::update);
  c.method("render", &PostProcess::render);
  c.method("setUniform", &PostProcess::setUniform);
  // Write-only: reading gives nothing.
  c.property(
      "to", [](const PostProcess&) { return Ref<PostProcess>(); },
      [](PostProcess& p, Ref<PostProcess> v) { p.set_to(v.get()); });
}

// The parameter has no name because nothing reads it; a pass built with any source behaves the
// same.
PostProcess::PostProcess(const std::string&) {}

void PostProcess::enable(PostProcess*) {}
void PostProcess::capture() {}
void PostProcess::rebuild() {}
void PostProcess::update(double) {}
void PostProcess::render() {}
void PostProcess::setUniform(const std::string&, double) {}
void PostProcess::set_to(PostProcess*) {}
