// Runs one level of the gameplay scene: takes it from the black screen to play,
// freezes and resumes it, and ends it with the level-complete or game-over screen.
// Works without the main scene's screen manager (the gameplay scene on its own): the
// gameplay camera is then enabled at once and the end steps only set the flags.
//
// The start sequence listens to the screen manager's BlackScreen panel: hide started
// -> LateStart (gameplay camera, GamePlay panel); hide finished -> LateStart1
// (MissionStatement panel). The gameplay camera is the one on the object tagged
// "GamePlayCam", disabled in the scene.
#pragma once

#include "platform/core/Component.h"

namespace ws {

class GameManager : public Component {
 public:
  static constexpr const char* kGamePlayCamTag = "GamePlayCam";

  static inline Ref<GameManager> instance;
  bool levelup = false;   // the level was won (set at the win, before its screen)
  bool gameover = false;  // the level was lost

  void Start() override;  // also run again by the screen manager on a reused scene
  void LateStart();
  void LateStart1();
  void Paused();
  void Resume();
  void LevelComplete(float delay);  // seconds of game time before the screen
  void GameOver();
  void LateLevelComplete();
  void LateGameOver();

  static void Reflect(TypeBuilder<GameManager>& t);

 private:
  void Awake() override;
  void OnDestroy() override;
  void EnableGamePlayCamera();
  void StopListening();

  int hideStartedListener_ = 0;
  int hideFinishedListener_ = 0;
};

}  // namespace ws
