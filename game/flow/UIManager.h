// The screen manager of the main scene. Owns every screen panel, the paged level
// selection with its stored progress, the timed loading of the gameplay scene (which
// is added on top of the main scene for each level and unloaded afterwards), the
// on-screen control groups, and the game's one way to the ad facade.
//
// Callbacks: Awake (becomes `instance`), Start (progress, buttons, LateStart after
// 1 s; run again after a win), Update (the play button follows the page on screen).
// Saves "LevelData<i>" records and, beside them, each level's best result as the
// preference "Stars<i>" (LevelStars.h); logs "First Run", "Not First Run", "Locked",
// "GlobalClass: <n>" and "LoadingCompleted".
//
// Around the screens: the objective text is mirrored in a compact strip of the HUD
// (ObjectiveStrip), and each level card shows its best stars in its LevelStars row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/flow/Control.h"
#include "game/flow/Level.h"
#include "game/flow/LevelStars.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/input/TouchControls.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PagedScroller.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ws {

class UIManager : public Component {
 public:
  // Build index and name of the gameplay scene.
  static constexpr int kGamePlayBuildIndex = 3;
  static constexpr const char* kGamePlayScene = "GamePlay";

  std::vector<SpritePtr> unlocked_Sprites;  // picture of level i when playable
  std::vector<SpritePtr> locked_Sprites;    // picture of level i when locked
  std::vector<Ref<Button>> levels;          // one button per level: the number of levels
  std::vector<Level> LevelData;             // progress in memory, same order as levels
  Ref<Slider> load;                         // loading bar, 0..1
  Ref<Text> loadingtext;                    // loading percentage
  Ref<Button> play;                         // plays the level on the page on screen
  Ref<PagedScroller> scroll;                // level selection; page i shows level i
  static inline Ref<UIManager> instance;
  Ref<Panel> BackGround;  // menu backdrop panel
  Ref<Panel> MainMenu;
  Ref<Panel> LevelSelection;
  Ref<Panel> Loading;      // holds load and loadingtext
  Ref<Panel> GamePlay;     // HUD: clock, time-left gauge, pause button
  Ref<Panel> BlackScreen;  // full-screen cover of fades and level starts
  Ref<Panel> Pause;
  Ref<Panel> GameOver;
  Ref<Panel> LevelUp;
  Ref<Panel> Exit;
  Ref<Panel> MissionStatement;  // current objective; its first button starts the mission
  Ref<Text> ObjectiveText;
  Ref<Camera> UICamera;                   // menu camera; its listener is off while a level runs
  Ref<TouchControls> touchControls;       // on-screen control layer, disabled while loading
  std::vector<Ref<GameObject>> Controls;  // control groups, indexed by Control
  Ref<Text> timer;                        // mission clock
  Ref<Image> fill;                        // mission time-left gauge
  Ref<GameObject> Background;             // menus-only scene object (not the BackGround panel)
  std::shared_ptr<AsyncOperation> async;  // the gameplay scene load in progress
  std::string strbuilder;                 // the loading percentage being built
  Ref<Text> ObjectiveStrip;               // HUD copy of the objective, under the top bar
  Ref<LevelStars> LevelUpStars;           // stars of the level-complete card

  void Start() override;
  void CheckLevelsData();
  void CheckLevelLock();
  void LateStart();
  void PlayLevel();           // the level on the scroller's page
  void PlayLevel(int level);  // 0-based
  void StartLoading();
  void LoadingCompleted();
  void SetObjectiveText(const std::string& text);
  void ShowAdSquence(int sequence);
  void Banner(bool show);
  void Restart();
  void Home();
  void Next();
  void MoveScroller();
  void Paused();
  void Resumed();
  void LevelCompleted();
  void SetControls(Control control, bool active);
  void HideAllControls();
  void UnloadScene();
  void Quit();
  void MoreGames();
  void RateUs();
  // Shows `stars` on the level-complete card and keeps them as the level's best result
  // when better than the stored one (the level is the start level).
  void RecordStars(int stars);

  // "LevelData" followed by the 0-based index.
  static std::string LevelKey(int index);

  static void Reflect(TypeBuilder<UIManager>& t);

 private:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool IsPlayable(int level) const;
  Level ReadLevel(int index) const;
  void SaveLevel(int index) const;
  void ReturnToSelection();
  void ShowCardStars();
  void OnBarFull();

  int blackScreenListener_ = 0;  // LoadingCompleted on BlackScreen's show-finished
  float barShown_ = 0;           // last value the loading tween wrote
};

}  // namespace ws
