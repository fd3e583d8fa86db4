#include "game/machines/EnterExitVehicle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/ui/WorldMarkerOverlay.h"

namespace ws {

void EnterExitVehicle::Start() {
  if (!RequiredSet(*this)) {
    idle_ = true;
    return;
  }
  // The buttons usually live in the menus scene, which outlives the level: hold this
  // component weakly and let go in OnDestroy.
  Ref<EnterExitVehicle> self = this;
  enterListener_ = btnEnter->onClick.AddListener([self] {
    if (self) self->Enter();
  });
  exitListener_ = btnExit->onClick.AddListener([self] {
    if (self) self->Exit();
  });
  oldparent = FPS_Camera->transform().parent();
}

void EnterExitVehicle::OnDestroy() {
  if (btnEnter && enterListener_) btnEnter->onClick.RemoveListener(enterListener_);
  if (btnExit && exitListener_) btnExit->onClick.RemoveListener(exitListener_);
}

void EnterExitVehicle::Enter() { Switch(true); }
void EnterExitVehicle::Exit() { Switch(false); }

void EnterExitVehicle::Switch(bool driving) {
  if (idle_ || !started()) return;
  btnEnter->gameObject().SetActive(!driving);
  btnExit->gameObject().SetActive(driving);
  driving_controls->SetActive(driving);
  vehicle_camera->SetActive(driving);
  fps_controls->SetActive(!driving);
  GameObject* onFoot[] = {FPS_Camera.get(), FPS_Weapons.get(), FPS_Player.get(), FPS_Effects.get()};
  for (GameObject* go : onFoot) go->SetActive(!driving);
  Transform* parent = driving ? &transform() : oldparent.get();
  for (GameObject* go : onFoot) go->transform().SetParent(parent, true);
  if (WorldMarkerOverlay* overlay = WorldMarkerOverlay::instance()) overlay->FollowActiveCamera();
}

void EnterExitVehicle::Reflect(TypeBuilder<EnterExitVehicle>& t) {
  t.Field("btnEnter", &EnterExitVehicle::btnEnter, kRequired);
  t.Field("btnExit", &EnterExitVehicle::btnExit, kRequired);
  t.Field("fps_controls", &EnterExitVehicle::fps_controls, kRequired);
  t.Field("driving_controls", &EnterExitVehicle::driving_controls, kRequired);
  t.Field("vehicle_camera", &EnterExitVehicle::vehicle_camera, kRequired);
  t.Field("FPS_Camera", &EnterExitVehicle::FPS_Camera, kRequired);
  t.Field("FPS_Weapons", &EnterExitVehicle::FPS_Weapons, kRequired);
  t.Field("FPS_Player", &EnterExitVehicle::FPS_Player, kRequired);
  t.Field("FPS_Effects", &EnterExitVehicle::FPS_Effects, kRequired);
  t.Field("oldparent", &EnterExitVehicle::oldparent, kReadOnly | kNotSerialized);
  t.Op("Enter", &EnterExitVehicle::Enter);
  t.Op("Exit", &EnterExitVehicle::Exit);
}

WORKSITE_COMPONENT(EnterExitVehicle)

}  // namespace ws
