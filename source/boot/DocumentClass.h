#pragma once
// The main sprite as a document object: made inside a display container
// given by whoever embeds the game, it joins that container, sets the game
// up as the main sprite does and announces that it reached the stage. The
// program's own start-up makes a plain `Main`; this one is made by class
// name.

#include "platform/DisplayObjectContainer.h"
#include "runtime/ReflectDecl.h"
#include "source/boot/Main.h"

class DocumentClass : public Main {
  BT_CLASS(DocumentClass, Object)

 public:
  // Joins `container` (none: stays unattached), then announces
  // "addedToStage" on itself; the game is set up once either way.
  static Ref<DocumentClass> create(platform::DisplayObjectContainer* container);
};
