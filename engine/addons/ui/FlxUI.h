#pragma once
// The root of a widget tree and the relay through which every widget
// reaches its screen.
//
// Relay: `event`, `request` and `forceFocus` take the engine's current state,
// follow its open sub-state links to the deepest one, and hand the call to
// the UI state (`IFlxUIState`) nearest that end of the chain: the deepest
// state itself when it is one, else the nearest under it, so a plain overlay
// opened over a UI screen (a screen fade) passes the screen's widget events
// through. Without a UI state in the chain the call is dropped (a request
// answers null). The chain walk stops at a state already visited, so a
// sub-state link that loops back cannot hang it. The state is held for the
// duration of the call.
//
// Registries: widgets, groups, tags, definitions and modes by name. They are
// absent until `load` makes them (all together); the variables exist as soon
// as one is set. Lookups with the recursive flag walk up the chain of parent
// containers (`_superIndexUI`), never down; the walk stops at a container
// already visited, so a chain that loops back answers "not found" instead of
// recursing for ever. The registries hold their widgets and groups; the
// container's members are what it draws and destroys.
//
// Focus: while the widget library's drop-down list has the focus, every
// other clickable widget of the tree (`IFlxUIClickable`) ignores the mouse;
// clearing the focus, or the focused widget going away, gives it back.
//
// The layout-document reader (element loaders, geometry, modes) lives in
// the FlxUILoad*.cpp files; its declarations are in the marked section.

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/Rounding.h"
#include "engine/addons/ui/interfaces/IEventGetter.h"
#include "runtime/Xml.h"

class FlxText;
class Anchor;
class BorderDef;
class FontDef;
class ButtonLabelStyle;
class FlxUIBar;
class FlxUICheckBox;
class FlxUIDropDownMenu;
class FlxUIInputText;
class FlxUILine;
class FlxUINumericStepper;
class FlxUIRadioGroup;
class FlxUIRegion;
class FlxUITabMenu;
class FlxUITileTest;
class TooltipData;
class FlxUI9SliceSprite;
class FlxUISprite;
class FlxUIText;
class IResizable;
class IFireTongue;
class IFlxUIState;
namespace platform {
class BitmapData;
}

class FlxUI : public FlxUIGroup, public IEventGetter {
  BT_CLASS(FlxUI, FlxUIGroup)

 public:
  // (flag, context, safe) → text.
  using TextFallback = std::function<std::string(const std::string&, const std::string&, bool)>;
  template <class V>
  using Index = std::optional<std::map<std::string, V>>;
  using Variables = std::map<std::string, std::string>;

  // A container, unloaded (no registries, no events): `owner` receives the
  // container's own events and requests, `parent` is the container whose
  // lookups this one falls back to; neither is owned. `uiVars` become its
  // first variables.
  explicit FlxUI(IEventGetter* owner = nullptr, FlxUI* parent = nullptr, IFireTongue* tongue = nullptr,
                 const Variables* uiVars = nullptr);
  // A container as above that then loads `data` (none leaves it unloaded).
  // The path of a live layout file is accepted and not kept.
  static Ref<FlxUI> create(const Xml& data, IEventGetter* owner, FlxUI* parent = nullptr,
                           IFireTongue* tongue = nullptr, const std::string& liveFilePath = "",
                           const Variables* uiVars = nullptr);

  // ---- the static relay
  // The UI state the relay hands calls to (see the file comment), or null.
  static IFlxUIState* getLeafUIState();
  static void event(const std::string& name, const Dynamic& sender, const Dynamic& data,
                    const Ref<DynArray>& params = nullptr);
  static Dynamic request(const std::string& name, const Dynamic& sender, const Dynamic& data,
                         const Ref<DynArray>& params = nullptr);
  static void forceFocus(bool focus, IFlxUIWidget* thing);
  static IFireTongue* __getTongue();

  // ---- fonts through the relay's UI state's localisation provider, if any
  // The font asset path of a name and style word (`U::font`).
  static std::string font(const std::string& name, const std::string& style = "",
                          const std::string& extension = ".ttf");
  // The provider's size for a font, else `size`.
  static int32_t fontSize(const std::string& name, int32_t size);
  // "assets/fonts/" + the provider's name + the style letter, no extension.
  static std::string fontStr(const std::string& name, const std::string& style = "");

  // ---- the container's own events: passed to the owner
  // "post_load" is also passed down to every registered nested container.
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override;
  Dynamic getRequest(const std::string& name, const Dynamic& sender, const Dynamic& data,
                     const Ref<DynArray>& params) override;
  void callEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                 const Ref<DynArray>& params) {
    getEvent(name, sender, data, params);
  }
  // True when there is an owner and it is the UI state the relay reaches.
  bool get_isRoot() const;

  // ---- registries
  // Registers the widget under `key` and adds it to the group registered
  // as `groupName` (this container when there is none). False, and nothing
  // changes, when the key is taken or the widget is no sprite. On a
  // container never loaded, the registries are made first.
  bool addAsset(IFlxUIWidget* asset, const std::string& key, const std::string& groupName = "",
                bool recursive = false);
  IFlxUIWidget* getAsset(const std::string& key, bool recursive = true) const;
  bool hasAsset(const std::string& key, bool recursive = true) const;
  FlxUIGroup* getGroup(const std::string& key, bool recursive = true) const;
  // The registered group of this container whose members hold `thing` (or
  // the widget named `key` when `thing` is null).
  FlxUIGroup* getAssetGroup(const std::string& key = "", IFlxUIWidget* thing = nullptr) const;
  std::vector<IFlxUIWidget*> getAllAssets() const;
  std::vector<std::string> getAssetKeys() const;
  // The widgets listed under the tag; none when the tag lists nothing.
  std::optional<std::vector<IFlxUIWidget*>> getAssetsWithTag(const std::string& tag) const;
  void _addTags(const std::vector<std::string>& tags, const std::string& key);
  FlxText* getFlxText(const std::string& key, bool recursive = true) const;
  // The widget under `key` as a `W` (a widget class reachable by name):
  // null, with one trace naming the key, when no widget is registered
  // under it or the one there is not a `W`.
  //   Ref<FlxUIButton> ok = ui->get<FlxUIButton>("ok");
  template <class W>
  Ref<W> get(const std::string& key, bool recursive = true) const {
    static_assert(std::is_base_of_v<Object, W>, "get<W>: W must be a widget class");
    return Ref<W>(dynamic_cast<W*>(getAssetOf(key, W::staticClass(), recursive)));
  }
  // The widget under `key` when it is an instance of `cls`; else null and
  // one trace.
  Object* getAssetOf(const std::string& key, const Class& cls, bool recursive = true) const;
  // Takes the widget out of its member list (slot removed) and the
  // registry; destroys it and answers null when asked, else answers it.
  Ref<FlxSprite> removeAsset(const std::string& key, bool destroy = true);
  // Puts `replace` in the old widget's slot and registry entry, centred on
  // it along the chosen axes; destroys the old one when asked (answers null),
  // else answers it.
  Ref<FlxSprite> replaceAsset(const std::string& key, IFlxUIWidget* replace, bool centerX = true,
                              bool centerY = true, bool destroyOld = true);
  // The first slot holding `widget` (registered groups first, in key order,
  // then this container) takes `replacement`; a null replacement with
  // `splice` removes the slot.
  void replaceInGroup(FlxSprite* widget, const Ref<FlxSprite>& replacement, bool splice = false);
  void showAsset(const std::string& key, bool visible, std::optional<bool> active = std::nullopt);
  void showGroup(const std::string& key, bool visible, std::optional<bool> active = std::nullopt);
  // Names joined by commas, "*" for every widget registered here, or one
  // name (widget, else group, parents searched); activity only when given.
  void showThing(const std::string& id, bool visible = true, std::optional<bool> active = std::nullopt);
  bool toggleShow(const std::string& key);
  void sendToFront(const std::string& name, bool recursive = true);
  void sendToBack(const std::string& name, bool recursive = true);
  void _sendTo(IFlxUIWidget* thing, int32_t dir);

  // ---- variables
  std::optional<std::string> getVariable(const std::string& key, bool recursive = true) const;
  void setVariable(const std::string& key, const std::string& value);

  // ---- texts
  // The provider's text, else the fallback's, each with the case code
  // applied; else the flag unchanged.
  std::string getText(const std::string& flag, const std::string& context = "data", bool safe = true,
                      const std::string& code = "") const;
  // "fu", "fu_", "l", "u"; any other code leaves the text as it is.
  static std::string formatFromCode(const std::string& text, const std::string& code);

  // ---- nesting
  // Refuses this container itself and any container whose own parent chain
  // leads back here, so lookups always end.
  void setSuperIndex(FlxUI* parent);
  FlxUI* get_superIndexUI() const { return _superIndexUI.get(); }
  // A nested container owned by this one, with its provider and live path.
  Ref<FlxUI> createUI(const Xml& data);

  // ---- focus
  // The focused widget, or null (also once that widget is gone).
  IFlxUIWidget* get_focus() const;
  // Tells the previous widget it lost the focus, stores the new one and
  // tells it it has the focus (setting the same widget again runs both).
  IFlxUIWidget* set_focus(IFlxUIWidget* widget);
  // Only the library's drop-down list takes part: it suppresses (focus) or
  // frees (lost) every other clickable widget of the tree.
  virtual void onFocus(IFlxUIWidget* widget);
  virtual void onFocusLost(IFlxUIWidget* widget);
  // A clickable widget gets `skipButtonUpdate` = `suppressed` (the drop-down
  // `butNotThisOne` is left alone); a plain group is walked into.
  void setWidgetSuppression(FlxSprite* asset, IFlxUIWidget* butNotThisOne, bool suppressed = true);

  // ---- localisation provider: handed down to every nested container
  IFireTongue* get_tongue() const { return _ptr_tongue; }
  IFireTongue* set_tongue(IFireTongue* tongue);

  // ---- graphics made while loading, dropped at `cleanup`
  void addToCleanup(const std::string& key);
  void addToScaledAssets(const std::string& key);
  void cleanup();

  // ---- small helpers of the layout reader
  static double doRound(double value, Rounding round);
  int32_t thisWidth() const;
  int32_t thisHeight() const;
  static IFlxUIWidget* _center(IFlxUIWidget* thing, bool centerX = true, bool centerY = true);
  static void _delta(IFlxUIWidget* thing, double dx = 0, double dy = 0);

  // Holds member updates back until the safe input delay has passed.
  void update(double elapsed) override;
  void destroy() override;

  // ---- layout loading
  // Makes new registries (keeping the variables); no document sends
  // "finish_load" to the owner at once; a document is read by `_loadDocument`.
  void load(const Xml& data);
  // The document steps of `load`, after the registries are made.
  void _loadDocument(const Xml& data);
  // Tells the owner that loading ended ("finish_load", this container).
  void _onFinishLoad();
  // The definition under `key`, then the parents', then "include:" + key.
  Xml getDefinition(const std::string& key, bool recursive = true) const;
  std::optional<std::string> get_currMode() const { return _curr_mode; }
  // The reader (FlxUILoad.cpp: the document passes; FlxUILoadGeometry.cpp:
  // value texts, placement, alignment and size limits;
  // FlxUILoadImages.cpp and FlxUILoadText.cpp: sprites, panels, colours,
  // texts, fonts and parameters; the widget elements below;
  // FlxUILoadModes.cpp: conditions, changes and modes). Documents are outside
  // input: sizes that are not finite or beyond the texture limit are refused
  // before a bitmap is made, every document load has a pixel budget
  // (`_claimPixels`), references to unknown widgets read as absent, injections
  // and nested layouts are bounded, and a bad attribute gives a diagnostic
  // and its default.
  struct SizeLimits {
    double min_width = 0, min_height = 0;
    double max_width = std::numeric_limits<double>::infinity();
    double max_height = std::numeric_limits<double>::infinity();
  };
  struct Operation {
    std::string reference, op;
    double operand = 0;
    bool points = false;
  };
  void _loadSub(const Xml& node);
  // The widget the element builds (a sprite that is a widget), or null.
  Ref<FlxSprite> _loadThing(const std::string& type, const Xml& data);
  Ref<FlxSprite> loadThing(const std::string& type, const Xml& data) { return _loadThing(type, data); }
  Xml _loadThingGetInfo(const Xml& data);
  static Xml consolidateData(const Xml& data, const Xml& definition, bool combineUniqueChildren = false);
  void _postLoad(const Xml& data);
  void _postLoadThing(const std::string& type, const Xml& data);
  void _loadGlobals(const Xml& data, IFlxUIWidget* thing);
  // Reads a `<cursor>` element's `<list ids="...">` children into `cursorLists`.
  void _loadCursor(const Xml& data);

  // ---- pixel budget of one document load
  // Pixels (width × height, summed) that the bitmaps made by one `load`,
  // its nested layouts included, may take; a document asking for more gets
  // a diagnostic and the element that would exceed it is not made.
  static constexpr double defaultPixelBudget = 32.0 * 1024 * 1024;
  static inline double pixelBudget = defaultPixelBudget;
  // Every element loader asks before it makes a bitmap of w × h (times
  // `layers` for widgets that paint several): true and charged to the load
  // under way (the outermost loading container's), or false with one
  // diagnostic naming `what`. Outside a load only the sides are checked
  // against the texture limit.
  bool _claimPixels(double w, double h, const std::string& what, double layers = 1);
  // The same for resizing a widget to w × h: what the new size adds to the
  // widget's area is charged. A mode applied outside a load has a budget
  // of its own.
  bool _claimResize(IFlxUIWidget* widget, double w, double h, const std::string& what);

  double _getDataSize(const std::string& target, const std::string& text, double def = 0);
  double _getStretch(int index, const std::string& target, const std::string& text);
  std::optional<Operation> _getOperation(const std::string& text);
  static double _doOperation(double a, const std::string& op, double b);
  double getAssetProperty(int index, const std::string& target, const std::string& text);
  int32_t screenWidth();
  double screenHeight();
  static Rounding getRound(const Xml& node, const std::string& def = "");
  double _loadWidth(const Xml& node, double def = 10, const std::string& attribute = "width",
                    const std::string& defaultRound = "");
  double _loadHeight(const Xml& node, double def = 10, const std::string& attribute = "height",
                     const std::string& defaultRound = "");
  double _loadX(const Xml& node, double def = 0) { return _loadWidth(node, def, "x"); }
  double _loadY(const Xml& node, double def = 0) { return _loadHeight(node, def, "y"); }
  double _loadScale(const Xml& node, double def = 1, const std::string& attribute = "scale") {
    return _loadHeight(node, def, attribute, "none");
  }
  double _loadScaleX(const Xml& node, double def = 1) { return _loadWidth(node, def, "scale_x", "none"); }
  double _loadScaleY(const Xml& node, double def = 1) { return _loadHeight(node, def, "scale_y", "none"); }
  void _loadPointSize(const Xml& data);
  void _loadPosition(const Xml& node, IFlxUIWidget* widget);
  double _getAnchorPos(const std::string& axis, const std::string& text);
  static Ref<FlxPoint> _loadCompass(const Xml& node, const std::string& attribute = "resize_point");
  // A tooltip's anchor from the element's `anchor` child; null without one.
  Ref<Anchor> _loadAnchor(const Xml& node);
  void _alignThing(const Xml& node);
  void _doAlign(const std::vector<std::string>& ids, const std::string& axis, double spacing, bool resize,
                double min, double max, bool grow = true, bool shrink = true);
  std::optional<SizeLimits> calcMaxMinSize(const Xml& node, std::optional<double> width = std::nullopt,
                                           std::optional<double> height = std::nullopt);
  static void _resizeThing(IResizable* widget, const SizeLimits& limits);
  static Ref<FlxPoint> getResizeRatio(const Xml& node, int32_t defaultAxis = 1);
  // A nested container built from the element (`layout`, `ui`); nesting
  // deeper than kMaxNesting containers is refused with a diagnostic.
  Ref<FlxUI> _loadLayout(const Xml& node);
  static constexpr int kMaxNesting = 16;

  Ref<FlxUISprite> _loadSprite(const Xml& node);
  Ref<FlxUI9SliceSprite> _load9SliceSprite(const Xml& node, const std::string& loadCode = "");
  static uint32_t _loadColor(const Xml& node, const std::string& name = "color", uint32_t def = 0xFFFFFFFF);
  // The image path of the attribute, or the key of a scaled copy chosen by
  // the element's `scaleName` children for the game's aspect ratio.
  std::string loadScaledSrc(const Xml& node, const std::string& attribute = "src",
                            const std::string& scaleName = "scale", int32_t tilesX = 1, int32_t tilesY = 1);
  static bool loadSmooth(const Xml& node, bool def);
  // Cut lines given for the unscaled image, moved onto the scaled copy `src`.
  std::optional<std::vector<int32_t>> load9SliceSprite_scaleSub(std::optional<std::vector<int32_t>> slice9,
                                                                const Xml& node, const std::string& src,
                                                                const std::string& attribute = "src");
  // 0x00 none, 0x01 vertical, 0x10 horizontal, 0x11 both.
  static int32_t _loadTileRule(const Xml& node);
  // A new bitmap holding the rectangle "x,y,w,h" of the image; null when
  // the image or the rectangle does not read.
  Ref<platform::BitmapData> _loadBitmapRect(const std::string& source, const std::string& rect);
  Ref<BorderDef> _loadBorder(const Xml& node);
  static Ref<DynArray> getParams(const Xml& data);
  std::string _loadString(const Xml& data, const std::string& attribute);
  Ref<FlxUIText> _loadText(const Xml& data);
  std::optional<std::string> _loadFontFace(const Xml& node);
  Ref<FontDef> _loadFontDef(const Xml& node);
  Ref<FlxSprite> _loadButton(const Xml& data, bool setParams = true, bool isToggle = false,
                             const std::string& loadCode = "");

  // ---- the widget elements (FlxUILoadWidgets.cpp: the dispatch;
  // FlxUILoadButtons.cpp: buttons and label formats; FlxUILoadShapes.cpp:
  // bars, lines, boxes, regions, tile tests; FlxUILoadTooltips.cpp;
  // FlxUILoadToggles.cpp: check boxes, radio groups; FlxUILoadTabMenu.cpp;
  // FlxUILoadEntries.cpp: input texts, steppers, drop-downs)
  // The widget of an element of one of these kinds; none for another type.
  // An Error raised while the element loads is reported with the element
  // and its name, and the element builds nothing: the rest of the document
  // loads on.
  std::optional<Ref<FlxSprite>> _loadElement(const std::string& type, const Xml& info);
  Ref<FlxUIBar> _loadBar(const Xml& node);
  Ref<FlxUILine> _loadLine(const Xml& node);
  Ref<FlxUISprite> _loadBox(const Xml& node);
  Ref<FlxUIRegion> _loadRegion(const Xml& node);
  Ref<FlxUITileTest> _loadTileTest(const Xml& node);
  // Registers the tooltip of the element's `<tooltip>` child for the widget
  // (a check box's for its button) with the leaf UI state's manager.
  void _loadTooltip(IFlxUIWidget* thing, const Xml& data);
  Ref<TooltipData> _loadTooltipData(const Xml& tNode);
  void _loadTooltipText(const Xml& node, const std::string& field, TooltipData& tt);
  void _loadTooltipStyle(const Xml& node, TooltipData& tt);
  // The label text formatted from the element's `<text>` child (none and
  // nothing changed without one); `target` is a button or a check box.
  FlxText* formatButtonText(const Xml& data, FlxSprite* target);
  Ref<ButtonLabelStyle> getLabelStyleFromData(const Xml& node);
  Ref<ButtonLabelStyle> getLabelStyleFromDefinition(const std::string& key, bool recursive = true);
  Ref<FlxUICheckBox> _loadCheckBox(const Xml& data);
  Ref<FlxUIRadioGroup> _loadRadioGroup(const Xml& data);
  Ref<FlxUITabMenu> _loadTabMenu(const Xml& data);
  Ref<FlxUIInputText> _loadInputText(const Xml& data);
  Ref<FlxUINumericStepper> _loadNumericStepper(const Xml& data, bool setParams = true);
  Ref<FlxUIDropDownMenu> _loadDropDownMenu(const Xml& data);

  bool _loadTest(const Xml& data);
  bool _loadTestSub(const Xml& data);
  Xml applyNodeConditionals(const Xml& data);
  Xml applyNodeChanges(const Xml& data, const std::string& nodeName);
  void _changeThing(const Xml& data);
  void _changeParamsThing(const Xml& data);
  // True when the `<failure>` check fails; records `failed_by`.
  bool _checkFailure(const Xml& data);
  bool checkVariable(const std::string& name, const std::string& value, const std::string& type,
                     const std::string& op = "==", bool recursive = true) const;
  Xml getMode(const std::string& name, bool recursive = true) const;
  void setMode(const std::string& mode_id, const std::string& target_id = "");
  std::string set_currMode(const std::string& mode);
  // The modes marked "is_default" by the document being loaded.
  std::vector<std::string> _defaultModes;
  // ---- end of layout loading

  bool do_safe_input_delay = true;
  double safe_input_delay_time = 0.01;
  bool failed = false;
  double failed_by = 0;
  std::optional<std::string> liveFilePath;
  // Widget lists for the widget cursor, filled by the layout reader.
  std::optional<std::vector<std::vector<Ref<FlxSprite>>>> cursorLists;
  IFireTongue* _ptr_tongue = nullptr;
  Xml _data;
  bool _postLoaded = false;
  double _pointX = 1;
  double _pointY = 1;
  Index<Ref<FlxUIGroup>> _group_index;
  Index<Ref<FlxSprite>> _asset_index;
  Index<std::vector<std::string>> _tag_index;
  Index<Xml> _definition_index;
  Index<std::string> _variable_index;
  Index<Xml> _mode_index;
  std::string _curr_mode;
  IEventGetter* _ptr = nullptr;
  double _safe_input_delay_elapsed = 0;
  std::optional<std::vector<Xml>> _failure_checks;
  std::optional<std::vector<std::string>> _assetsToCleanUp = std::vector<std::string>();
  std::optional<std::vector<std::string>> _scaledAssets = std::vector<std::string>();
  TextFallback getTextFallback;

 private:
  void makeRegistries();
  void releaseSuppression();
  // Walks this container and its parents (each once) until `fn` answers.
  template <class F>
  auto walkUp(F&& fn) const -> decltype(fn(this));
  Weak<FlxUI> _superIndexUI;
  // Held weakly: a focused widget that goes away leaves no dangling focus.
  Weak<Object> _focus;
  // The drop-down's focus holds the other widgets back.
  bool _suppressing = false;
  // "post_load" is being passed down from here.
  bool _passingPostLoad = false;
  // A document is being loaded into this container; its bitmaps are
  // charged to `_pixelsUsed`.
  bool _loading = false;
  double _pixelsUsed = 0;
  int _budgetRefusals = 0;
  // Elements and nested layouts of the load under way, bounded per load.
  int _elementsLoaded = 0;
  int _layoutsMade = 0;
  // The outermost container whose load is under way (it keeps the load's
  // counts); null outside a load.
  FlxUI* loadPayer();
  // A load (or a mode applied outside one) under way on this container:
  // its counts start afresh and the scope closes however it ends.
  struct LoadScope {
    explicit LoadScope(FlxUI& ui);
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
    Ref<FlxUI> ui;
    bool was;
  };
};
