#include "game/machines/EnterExitVehicle.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/ui/WorldMarkerOverlay.h"

namespace ws {

// Every reference is needed, but none can be named by the vehicle's own template: the
// buttons and groups live in the menus (MenuLinks fills them when the level wakes) and
// the on-foot objects belong to the level. So the scene validator cannot judge them;
// they are checked here, one error per empty field, as for any required reference.
bool EnterExitVehicle::LinksSet() const {
  const std::pair<const char*, bool> links[] = {{"btnEnter", !btnEnter},
                                                {"btnExit", !btnExit},
                                                {"fps_controls", !fps_controls},
                                                {"driving_controls", !driving_controls},
                                                {"vehicle_camera", !vehicle_camera},
                                                {"FPS_Camera", !FPS_Camera},
                                                {"FPS_Weapons", !FPS_Weapons},
                                                {"FPS_Player", !FPS_Player},
                                                {"FPS_Effects", !FPS_Effects}};
  bool all = true;
  for (const auto& [name, empty] : links) {
    if (!empty) continue;
    Log::Error(gameObject().path() + " EnterExitVehicle." + name + ": required reference is empty");
    all = false;
  }
  return all;
}

void EnterExitVehicle::Start() {
  if (!LinksSet()) {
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
  t.Field("btnEnter", &EnterExitVehicle::btnEnter);
  t.Field("btnExit", &EnterExitVehicle::btnExit);
  t.Field("fps_controls", &EnterExitVehicle::fps_controls);
  t.Field("driving_controls", &EnterExitVehicle::driving_controls);
  t.Field("vehicle_camera", &EnterExitVehicle::vehicle_camera);
  t.Field("FPS_Camera", &EnterExitVehicle::FPS_Camera);
  t.Field("FPS_Weapons", &EnterExitVehicle::FPS_Weapons);
  t.Field("FPS_Player", &EnterExitVehicle::FPS_Player);
  t.Field("FPS_Effects", &EnterExitVehicle::FPS_Effects);
  t.Field("oldparent", &EnterExitVehicle::oldparent, kReadOnly | kNotSerialized);
  t.Op("Enter", &EnterExitVehicle::Enter);
  t.Op("Exit", &EnterExitVehicle::Exit);
}

WORKSITE_COMPONENT(EnterExitVehicle)

}  // namespace ws
