// Control of the telescopic mobile crane. Every physics step (FixedUpdate) it reads
// four named touch-control axes and moves four parts of its own hierarchy: the slewing
// superstructure (`body`, local Euler y), the luffing boom (`lBow`, local Euler x), the
// two telescopic sections (`arm2`, `arm3`, local z) and the hoist rope (`Rope`).
//
// Increments are per step and not scaled by the step time: the crane was tuned in
// steps. Limits are tested before each increment on the signed angle (350 reads as
// -10), so a part may pass a limit by less than one increment and then stops moving
// that way. The rope is driven by a demanded extension that is clamped to the rope's
// range and applied every step, also without input; it starts at 0, so the first step
// hauls the rope fully in. The demand never runs ahead of what the rope pays out, so
// with the hook resting on the ground HOOK DN holds it there and HOOK UP lifts at once.
//
// The crane never shows or hides controls and never reports to the mission. Its four
// parts are required, and so is `projector` when `position` is set: a crane missing
// one logs one error per empty field at Start and stays idle.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsRope.h"

namespace ws {

class MobileCrane : public Component {
 public:
  Ref<Transform> body;  // slewing superstructure, turns about its local y
  Ref<Transform> lBow;  // boom, luffs about its local x
  Ref<Transform> arm2;  // first telescopic section, slides along its local z
  Ref<Transform> arm3;  // second telescopic section, slides along its local z
  float minBody = 0;    // degrees, signed body angle limits
  float maxBody = 0;
  float minLBow = 0;  // degrees, signed boom angle limits
  float maxLBow = 0;
  float maxArmEx = 0;        // local length: lower bound of a section's z (negative input)
  float minArmEx = 0;        // local length: upper bound of a section's z (positive input)
  float StateBody = 0;       // slewing input read this step, -1..1
  float StateLBow = 0;       // luffing input read this step, -1..1
  float StateRope = 0;       // rope input truncated toward zero: -1, 0 or 1
  float StateArm = 0;        // telescope input read this step, -1..1
  Ref<Transform> position;   // optional point that `projector` follows
  Ref<Transform> projector;  // kept at `position`'s world position
  std::string bodycontroll;  // axis names
  std::string LBowRotation;
  std::string ropecontroll;
  std::string ArmEx;
  Ref<PhysicsRope> Rope;          // optional hoist rope
  float RopeExtensionSpeed = 0;   // metres per second paid out
  float RopeShortenSpeed = 0;     // subtracted from RopeExtensionSpeed when hauling in
  Vector3 speedY{0, 0.4f, 0};     // degrees per step at full slewing input
  Vector3 speedX{0.4f, 0, 0};     // degrees per step at full luffing input
  Vector3 armspeed{0, 0, 0.01f};  // local length per step at full telescope input

  // The demanded rope extension, metres.
  float ropeExtension() const { return m_fRopeExtension; }

  // An engine-reported angle in [0, 360) as a signed angle: above 180 counts negative.
  static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

  static void Reflect(TypeBuilder<MobileCrane>& t);

 private:
  void Start() override;
  void FixedUpdate() override;
  void Slew();
  void Luff();
  void Telescope();
  void DriveRope();

  float m_fRopeExtension = 0;  // metres; starts at 0, so the first step hauls in
  bool idle_ = false;          // a required part is missing
};

}  // namespace ws
