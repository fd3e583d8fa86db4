// A helipad's reports to the level: `onTakeOff` once, the first time the helicopter
// climbs `takeOffHeight` above the pad; `onLanded` once per ArmLanding(), when the
// helicopter has stood on the pad (on the ground, within `radius` of its centre) for
// `settle` seconds after the arming. A level arms the landing when the objective that
// asks for it begins, so a landing made earlier counts for nothing, and the settle
// time (longer than the pause between objectives) keeps the report out of that pause.
//
// Callbacks: Start, FixedUpdate (reads the helicopter's body and IsOnGround).
#pragma once

#include "game/machines/HelicopterController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace ws {

class HeliPad : public Component {
 public:
  Ref<HelicopterController> heli;
  float radius = 5;         // metres from the pad's centre, flat
  float takeOffHeight = 5;  // metres above the pad
  float settle = 2;         // seconds standing on the pad
  GameEvent onTakeOff;
  GameEvent onLanded;

  // Counts the next landing (each arming reports one).
  void ArmLanding();
  bool armed() const { return armed_; }

  static void Reflect(TypeBuilder<HeliPad>& t);

 private:
  void Start() override;
  void FixedUpdate() override;

  bool idle_ = false;
  bool tookOff_ = false;
  bool armed_ = false;
  float standing_ = 0;  // seconds on the pad since the arming
};

}  // namespace ws
