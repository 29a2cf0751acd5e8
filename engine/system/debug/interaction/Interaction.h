#pragma once
// The debugger's "Tools" window: a toggle button for each interaction tool
// that has one, and what the tools share: the selection of game objects,
// the pointer in world coordinates of the default camera (shifted by half
// the active tool's cursor), the button's press and release flags, a record
// of the keys held and released, and the tools' custom cursors. Its update
// step runs every tool; after the game has drawn it lets every tool draw
// and outlines the selected objects on the engine's shared debug surface
// (blit rendering only; the other rendering mode draws no marks).
//
// The stage's pointer and key events are recorded whether or not the window
// is active (the debugger and the window both shown); the update step, the
// drawing and the pointer-over-debugger flag only work while it is. While
// a tool is in use the engine's mouse does not feed the game; hiding the
// debugger or the window gives the game its mouse back.
//
// Built in two steps (`create`). Every listener it adds holds it weakly;
// `destroy` removes them all, deselects the active tool and empties the
// selection before releasing it (the selected objects belong to the game).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "engine/system/debug/Window.h"

class FlxObject;
class FlxPoint;
class FlxPointer;
class FlxRect;
class FlxState;
class Tool;
namespace platform {
class DisplayObjectContainer;
class Graphics;
class KeyboardEvent;
class Stage;
}  // namespace platform

class Interaction : public Window {
 public:
  // The platform's codes of the keys the tools ask for.
  static constexpr int32_t KEY_SHIFT = 16;
  static constexpr int32_t KEY_CONTROL = 17;
  static constexpr int32_t KEY_DELETE = 46;
  // Groups and sub-states nest as deep as a screen builds them; the walks
  // over them stop this deep, so a group that holds itself somewhere below
  // ends a walk instead of the stack.
  static constexpr int GROUP_DEPTH_LIMIT = 64;

  static Ref<Interaction> create(platform::DisplayObjectContainer* container);
  Interaction();
  ~Interaction() override;

  Tool* get_activeTool() const { return activeTool_.get(); }

  Ref<FlxTypedGroup<FlxBasic>> selectedItems;
  Ref<FlxPoint> enginePointer;
  bool pointerJustPressed = false;
  bool pointerJustReleased = false;
  bool pointerPressed = false;
  bool shouldDrawItemsSelection = true;
  Weak<platform::DisplayObjectContainer> _container;
  Ref<platform::Sprite> _customCursor;
  std::vector<Ref<Tool>> _tools;
  int32_t _turn = 2;
  std::unordered_map<int32_t, bool> _keysDown;
  std::unordered_map<int32_t, int32_t> _keysUp;
  bool _wasMouseVisible = false;
  bool _wasUsingSystemCursor = false;
  bool _debuggerInteraction = false;
  Ref<FlxPointer> _enginePointer;

  // Initialises the tool and, when it has a button, places it in two
  // columns and sizes the window to the rows.
  void addTool(const Ref<Tool>& tool);
  // The first tool that is a T (or derives from one).
  template <class T>
  T* getTool() const {
    for (const Ref<Tool>& t : _tools)
      if (auto* found = dynamic_cast<T*>(t.get())) return found;
    return nullptr;
  }
  // Null, or the active tool itself, leaves none active.
  void setActiveTool(Tool* tool);
  // Drops the selected objects from the selection (they live on).
  void clearSelection();
  // The debugger and this window are both shown.
  bool isActive() const;
  bool isInUse() const;
  bool keyPressed(int32_t keyCode) const;
  // True during the second active update step after the key's release only.
  bool keyJustPressed(int32_t keyCode) const;
  // Appends the visible, existing sprites whose hitbox strictly overlaps
  // `area`, topmost first, of the state and its open sub-states.
  void findItemsWithinState(std::vector<Ref<FlxObject>>& items, FlxState* state, const FlxRect& area);
  void findItemsWithinArea(std::vector<Ref<FlxObject>>& items, const std::vector<Ref<FlxBasic>>& members,
                           const FlxRect& area);

  void registerCustomCursor(const std::string& name, const Ref<platform::BitmapData>& icon);
  void updateCustomCursors();
  void setSystemCursorVisibility(bool status);
  void setToolsCursorVisibility(bool status);
  void saveSystemCursorInfo();
  void restoreSystemCursor();
  // The shared debug surface, cleared; null outside blit rendering.
  platform::Graphics* getDebugGraphics();
  int32_t countToolsWithUIButton() const;
  // The object is the debugger's root or lies inside it.
  static bool belongsToDebugger(const platform::DisplayObject* object);
  void drawItemsSelection();
  // Draws the shared debug surface into the default camera's buffer (blit
  // rendering).
  static void drawDebugGraphicsIntoCamera();

  void updateMouse(platform::MouseEvent& event);
  void handleMouseClick(platform::MouseEvent& event);
  void handleKeyEvent(platform::KeyboardEvent& event);
  void handleMouseInDebugger(platform::MouseEvent& event);
  void postDraw();
  void handleDebuggerVisibilityChanged();

  void update() override;
  void toggleVisible() override;
  void destroy() override;

 private:
  void build(platform::DisplayObjectContainer* container);
  void findIn(std::vector<Ref<FlxObject>>& items, const std::vector<Ref<FlxBasic>>& members, const FlxRect& area,
              int depth);
  Ref<Tool> activeTool_;
  Weak<platform::Stage> _stage;
  Ref<FlxRect> _hitbox;  // scratch for the item search
};
