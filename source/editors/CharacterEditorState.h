#pragma once
// The character editor: one character file (characters/<id>.json) shown on
// a stage backdrop, with a dimmed "ghost" copy of the same character behind
// it for comparing two poses, the cross-hair where the song camera aims at
// it, its health bar and icon, the list of its animation offsets and three
// tab pages of widgets (Settings; Character; Animations).
//
// `char_` is a `Character` built by the game's own reader, and the file is
// written back from its fields, so what the editor saves is what the game
// reads. `ghostChar` always holds `char_`'s frames and animations: every
// change of those ends in `reloadGhost`.
//
// Names typed into the editor (the image, the health icon) are confined
// before they reach a path; a name that is refused, or that names no usable
// file, leaves the character as it was and the status line says why. So
// does a save that fails.
//
// Files: CharacterEditorState.cpp (fields, set-up, frame loop, character,
// ghost, backdrops, offset list), CharacterEditorStateTabs.cpp (the three
// tab builders, widget events, the animation list), CharacterEditorStateFiles.cpp
// (the template, the character file text, the save dialog).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/group/FlxTypedGroup.h"
#include "platform/FileReference.h"
#include "source/data/CharacterFile.h"
#include "source/editors/EditorFileDialog.h"
#include "source/screens/MusicBeatState.h"

class BGSprite;
class Character;
class FlxCamera;
class FlxObject;
class FlxSprite;
class FlxText;
class FlxUIButton;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class HealthIcon;

class CharacterEditorState : public MusicBeatState {
  BT_CLASS(CharacterEditorState, MusicBeatState)

 public:
  // The id the editor opens on when none is given.
  static constexpr const char* kFallbackCharacter = "bf";
  // The lines of the key help, in order.
  static const std::vector<std::string>& helpLines();
  // Ids that begin with "bf" open as the player character, every other as
  // the opponent.
  static bool opensAsPlayer(const std::string& id);

  explicit CharacterEditorState(const std::string& daAnim = kFallbackCharacter, bool goToPlayState = true);
  ~CharacterEditorState() override;

  // Puts the editor's entry in the screen directory (the song screen opens
  // it through there) and takes it out again.
  static void initClass();
  static void shutdownClass();

  // ---- fields
  Ref<Character> char_;
  Ref<Character> ghostChar;
  Ref<FlxText> textAnim;
  Ref<FlxTypedGroup<FlxSprite>> bgLayer;
  Ref<FlxTypedGroup<Character>> charLayer;
  Ref<FlxTypedGroup<FlxText>> dumbTexts;
  int32_t curAnim = 0;
  std::string daAnim;
  bool goToPlayState = true;
  Ref<FlxObject> camFollow;
  Ref<FlxUITabMenu> UI_box;
  Ref<FlxUITabMenu> UI_characterbox;
  Ref<FlxCamera> camEditor;
  Ref<FlxCamera> camHUD;
  Ref<FlxCamera> camMenu;
  Ref<FlxUIButton> changeBGbutton;
  Ref<HealthIcon> leHealthIcon;
  std::vector<std::string> characterList;
  Ref<FlxSprite> cameraFollowPointer;
  Ref<FlxSprite> healthBarBG;
  // The inside of the bar, in the character's health-bar colour.
  Ref<FlxSprite> healthBarFill;
  bool onPixelBG = false;
  double OFFSET_X = 300;
  std::string TemplateCharacter;

  Ref<FlxUIDropDownMenuCustom> charDropDown;
  Ref<FlxUICheckBox> check_player;
  Ref<FlxUIInputText> imageInputText;
  Ref<FlxUIInputText> healthIconInputText;
  Ref<FlxUINumericStepper> singDurationStepper;
  Ref<FlxUINumericStepper> scaleStepper;
  Ref<FlxUINumericStepper> positionXStepper;
  Ref<FlxUINumericStepper> positionYStepper;
  Ref<FlxUINumericStepper> positionCameraXStepper;
  Ref<FlxUINumericStepper> positionCameraYStepper;
  Ref<FlxUICheckBox> flipXCheckBox;
  Ref<FlxUICheckBox> noAntialiasingCheckBox;
  Ref<FlxUINumericStepper> healthColorStepperR;
  Ref<FlxUINumericStepper> healthColorStepperG;
  Ref<FlxUINumericStepper> healthColorStepperB;
  Ref<FlxUIDropDownMenuCustom> ghostDropDown;
  Ref<FlxUIDropDownMenuCustom> animationDropDown;
  Ref<FlxUIInputText> animationInputText;
  Ref<FlxUIInputText> animationNameInputText;
  Ref<FlxUIInputText> animationIndicesInputText;
  Ref<FlxUINumericStepper> animationNameFramerate;
  Ref<FlxUICheckBox> animationLoopCheckBox;

  // The save dialog while one is open; none otherwise.
  EditorFileDialog _file{[this](const std::string& message) { setStatus(message); }};
  // What the last refusal, load or save did, in words (on the HUD camera).
  Ref<FlxText> statusText;

  // ---- the screen
  void create() override;
  void update(double elapsed) override;
  // A save dialog still open when the editor goes is given up.
  void destroy() override;
  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override;

  // ---- the character, the ghost, the backdrop
  // Rebuilds both characters from the file of `daAnim`: as an opponent when
  // `isDad`, else as the player character.
  void loadChar(bool isDad, bool blahBlahBlah = true);
  void reloadCharacterImage();
  void reloadGhost();
  void reloadBGs();
  void updatePointerPos();
  void genBoyOffsets();
  void updatePresence();
  void reloadCharacterDropDown();

  // ---- tabs (CharacterEditorStateTabs.cpp)
  void addSettingsUI();
  void addCharacterUI();
  void addAnimationsUI();
  void reloadCharacterOptions();
  void resetHealthBarColor();
  void reloadAnimationDropDown();
  // The first entry of the animation list with that anim; none when there is none.
  const CharacterAnimationEntry* findAnimationByName(const std::string& name) const;
  // The Animations tab's buttons.
  void addUpdateAnimation();
  void removeAnimation();
  // The Settings tab's choices and buttons, the Character tab's buttons.
  void chooseCharacter(int32_t index);
  void togglePlayer();
  void reloadImageFromField();
  void takeIconColour();
  void chooseAnimation(int32_t index);
  void chooseGhost(int32_t index);

  // ---- files (CharacterEditorStateFiles.cpp)
  // The template character file text: an opponent of five animations.
  static std::string templateText();
  void loadTemplate();
  // The character file text of `char_`, one tab per level.
  std::string characterFileText() const;
  void saveCharacter();
  // The file name a save proposes: `daAnim` + ".json" when the id is a
  // plain file name, else "character.json".
  std::string proposedFileName() const;

  // A text field has the keyboard: the editor's own keys wait.
  FlxUIInputText* focusedField() const;
  void setStatus(const std::string& message);

 private:
  // The arrow keys of one frame, in the order Left, Right, Up, Down.
  void applyOffsetKeys(bool shift);
  void placeCharacter();
  // The health bar in the character's colour, each channel clamped to 0..255.
  void tintHealthBar();
};
