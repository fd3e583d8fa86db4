/*
 * Runs a level's flow from the opening fade through pause to a win or loss. Start waits for the
 * black screen to begin hiding, LateStart then shows the gameplay panel and waits for the hide to
 * finish, and LateStart1 shows the mission statement. LevelComplete and GameOver each latch a flag
 * and queue a delayed method that shows the end panel. The UI manager is looked up afresh in each
 * step and may be absent.
 */
#include "game/flow/GameManager.h"

#include "game/flow/FlowUi.h"
#include "game/flow/LevelStars.h"
#include "game/flow/MissionAI.h"
#include "game/flow/UIManager.h"
#include "game/flow/UiSounds.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/WorldMarkerOverlay.h"

namespace ws {

void GameManager::Awake() { instance = this; }

void GameManager::OnDestroy() {
  StopListening();
  // Clears the shared pointer only if it still refers to this object, so a manager that has since
  // taken over in Awake keeps its place.
  if (instance.get() == this) instance.reset();
}

// A listener id of 0 means not registered. Both ids are reset even when the black screen is
// already gone, so calling this twice does no harm.
void GameManager::StopListening() {
  UIManager* ui = UIManager::instance.get();
  Panel* black = ui ? ui->BlackScreen.get() : nullptr;
  if (black && hideStartedListener_) black->onHideStarted.RemoveListener(hideStartedListener_);
  if (black && hideFinishedListener_) black->onHideFinished.RemoveListener(hideFinishedListener_);
  hideStartedListener_ = hideFinishedListener_ = 0;
}

void GameManager::EnableGamePlayCamera() {
  if (GameObject* go = GameObject::FindWithTag(kGamePlayCamTag))
    if (auto* cam = go->GetComponent<Camera>()) cam->SetEnabled(true);
  // Markers are drawn through the camera that is active now.
  if (WorldMarkerOverlay* overlay = WorldMarkerOverlay::instance()) overlay->FollowActiveCamera();
}

void GameManager::Start() {
  UIManager* ui = UIManager::instance.get();
  if (!ui) {
    // With no UI there is no fade to wait for, so the camera goes on at once.
    EnableGamePlayCamera();
    return;
  }
  if (ui->UICamera)
    if (auto* listener = ui->UICamera->GetComponent<AudioListener>()) listener->SetEnabled(false);
  // Start is also a registered op; the test for 0 keeps a second call from adding a second
  // listener.
  if (ui->BlackScreen && hideStartedListener_ == 0)
    hideStartedListener_ =
        ui->BlackScreen->onHideStarted.AddListener([self = Ref<GameManager>(this)] {
          if (self) self->LateStart();
        });
}

void GameManager::LateStart() {
  EnableGamePlayCamera();
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  if (ui->BlackScreen) {
    // Each stage removes its own listener, so a later hide of the black screen does not replay the
    // opening.
    if (hideStartedListener_) ui->BlackScreen->onHideStarted.RemoveListener(hideStartedListener_);
    hideStartedListener_ = 0;
    // Registered before the gameplay panel is shown; this is the only link to LateStart1 besides
    // its op.
    if (hideFinishedListener_ == 0)
      hideFinishedListener_ =
          ui->BlackScreen->onHideFinished.AddListener([self = Ref<GameManager>(this)] {
            if (self) self->LateStart1();
          });
  }
  flow::Show(ui->GamePlay);
}

void GameManager::LateStart1() {
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  if (ui->BlackScreen && hideFinishedListener_)
    ui->BlackScreen->onHideFinished.RemoveListener(hideFinishedListener_);
  hideFinishedListener_ = 0;
  flow::Show(ui->MissionStatement);
}

void GameManager::Paused() {
  Time::SetTimeScale(0);
  flow::SetMarkers(false);
  if (UIManager* ui = UIManager::instance.get()) {
    ui->Banner(true);
    ui->ShowAdSquence(1);
  }
}

void GameManager::Resume() {
  // Sets normal speed outright and does not restore whatever scale was in force before the pause.
  Time::SetTimeScale(1);
  flow::SetMarkers(true);
  if (UIManager* ui = UIManager::instance.get()) ui->Banner(false);
}

void GameManager::LevelComplete(float delay) {
  // Whichever end comes first holds; a later win or loss is ignored.
  if (gameover || levelup) return;
  // Latched now, not when the panel appears. After LevelComplete(3), a GameOver one second later
  // is ignored although the win panel is still pending.
  levelup = true;
  Invoke("LateLevelComplete", delay);
}

void GameManager::LateLevelComplete() {
  Time::SetTimeScale(0);
  if (UIManager* ui = UIManager::instance.get()) {
    flow::Hide(ui->GamePlay);
    flow::Show(ui->LevelUp);
    ui->Banner(true);
    ui->ShowAdSquence(1);
    // Stars need the mission's elapsed time and its limit, so without a mission none are recorded,
    // but the level still counts as completed.
    if (MissionAI* mission = MissionAI::instance.get())
      ui->RecordStars(LevelStars::ForTime(static_cast<float>(mission->time), mission->LevelTime));
    ui->LevelCompleted();
  }
  if (UiSounds* sounds = UiSounds::instance.get()) sounds->PlayWin();
  flow::SetMarkers(false);
}

void GameManager::GameOver() {
  if (levelup || gameover) return;
  // Blocks a win during the one-second wait before the panel, as levelup does for a loss.
  gameover = true;
  Invoke("LateGameOver", 1);
}

void GameManager::LateGameOver() {
  if (UIManager* ui = UIManager::instance.get()) {
    Time::SetTimeScale(0);
    flow::Hide(ui->GamePlay);
    flow::Show(ui->GameOver);
    ui->Banner(true);
    ui->ShowAdSquence(1);
  }
  if (UiSounds* sounds = UiSounds::instance.get()) sounds->PlayLose();
  flow::SetMarkers(false);
}

void GameManager::Reflect(TypeBuilder<GameManager>& t) {
  t.Static("instance", &GameManager::instance, kReadOnly);
  t.Field("levelup", &GameManager::levelup);
  t.Field("gameover", &GameManager::gameover);
  t.Op("Start", &GameManager::Start);
  t.Op("LateStart", &GameManager::LateStart);
  t.Op("LateStart1", &GameManager::LateStart1);
  t.Op("Paused", &GameManager::Paused);
  t.Op("Resume", &GameManager::Resume);
  t.Op("LevelComplete", &GameManager::LevelComplete);
  t.Op("GameOver", &GameManager::GameOver);
  t.Op("LateLevelComplete", &GameManager::LateLevelComplete);
  t.Op("LateGameOver", &GameManager::LateGameOver);
}

WORKSITE_COMPONENT(GameManager)

}  // namespace ws
