/*
 * Builds the document object; the reflection factory hands its first argument, or null without
 * one, to `create`.
 */
#include "source/boot/DocumentClass.h"

#include "platform/Event.h"
#include "runtime/Reflect.h"

Ref<DocumentClass> DocumentClass::create(platform::DisplayObjectContainer* container) {
  Ref<DocumentClass> document = make<DocumentClass>();
  if (container) container->addChild(document);
  // `Main::init` drops its listener on its first run, so this sets the game up only if joining has
  // not.
  platform::Event added(platform::Event::ADDED_TO_STAGE, false, false);
  document->dispatchEvent(added);
  return document;
}

BT_REFLECT(DocumentClass, "DocumentClass") {
  c.factory([](Args a) -> Ref<Object> {
    platform::DisplayObjectContainer* container =
        a.empty() ? nullptr : a[0].objectAs<platform::DisplayObjectContainer>();
    return DocumentClass::create(container);
  });
}
