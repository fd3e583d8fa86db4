// Switches the player between walking and driving a vehicle; sits on the vehicle.
//
// At Start it registers Enter as the click action of `btnEnter` and Exit as that of
// `btnExit`, and takes `oldparent`, the parent of `FPS_Camera` then (taken once; later
// changes of that parent are not followed).
//   Enter: hides btnEnter and shows btnExit; shows `driving_controls` and
//     `vehicle_camera`; hides `fps_controls` and the four on-foot objects (camera,
//     weapons, player, effects); parents those four under the vehicle, keeping their
//     world poses, so they ride along.
//   Exit: the reverse; the four go back under `oldparent`, keeping their world poses,
//     so the player steps out beside the vehicle wherever it has been driven.
// After each switch the world markers are drawn for the camera now active. Driving
// itself is another component's work. Every reference is required: with one empty
// the component logs once per field at Start and stays idle. (They are checked at run
// time, not by the scene validator: the menus and the level fill them, never the
// vehicle's own template.)
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace ws {

class EnterExitVehicle : public Component {
 public:
  Ref<Button> btnEnter;              // shown while walking
  Ref<Button> btnExit;               // shown while driving
  Ref<GameObject> fps_controls;      // on-foot control group
  Ref<GameObject> driving_controls;  // driving control group
  Ref<GameObject> vehicle_camera;
  Ref<GameObject> FPS_Camera;
  Ref<GameObject> FPS_Weapons;
  Ref<GameObject> FPS_Player;
  Ref<GameObject> FPS_Effects;

  void Enter();
  void Exit();

  static void Reflect(TypeBuilder<EnterExitVehicle>& t);

 private:
  void Start() override;
  void OnDestroy() override;
  void Switch(bool driving);
  bool LinksSet() const;

  Ref<Transform> oldparent;  // where the on-foot objects return
  bool idle_ = false;        // a required reference is empty
  int enterListener_ = 0;
  int exitListener_ = 0;
};

}  // namespace ws
