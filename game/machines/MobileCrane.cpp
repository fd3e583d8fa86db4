/*
 * Turns four input axes into motion of the crane's parts. Each physics step first stores the axes
 * in the State fields, then slews, luffs, telescopes and drives the rope, each from its own State
 * field. The three rigid motions keep no position of their own: they read the part's transform,
 * test a limit and write it back. The rope instead follows a stored demand, which is matched to
 * the rope's real extension after every drive.
 */
#include "game/machines/MobileCrane.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace ws {

void MobileCrane::Start() {
  if (!RequiredSet(*this)) idle_ = true;
}

void MobileCrane::FixedUpdate() {
  if (idle_) return;
  // `projector` needs no test here: the check in Reflect reports a set `position` without it,
  // which leaves the crane idle.
  if (position) projector->SetPosition(position->position());

  StateBody = Input::GetAxis(bodycontroll);
  StateLBow = Input::GetAxis(LBowRotation);
  // Only a full deflection moves the rope: a stick resting near its edge must not
  // let the load creep.
  StateRope = std::trunc(Input::GetAxis(ropecontroll));
  StateArm = Input::GetAxis(ArmEx);

  Slew();
  Luff();
  Telescope();
  if (Rope) DriveRope();
}

void MobileCrane::Slew() {
  // Without the signed reading, a body at -10 would read 350, count as past a maxBody of 45 and
  // refuse positive input.
  const float angle = Signed(body->localEulerAngles().y);
  // With maxBody 45 and the default speedY, full input at 44.9 still adds 0.4 and ends at 45.3;
  // after that only negative input moves the body. With both limits at 0, a body at angle 0 does
  // not turn.
  if (StateBody > 0 && angle < maxBody)
    body->SetLocalEulerAngles(body->localEulerAngles() + speedY * std::abs(StateBody));
  else if (StateBody < 0 && angle > minBody)
    body->SetLocalEulerAngles(body->localEulerAngles() - speedY * std::abs(StateBody));
}

void MobileCrane::Luff() {
  // Same scheme as Slew, about x: half deflection adds 0.2 degrees per step with the default
  // speedX.
  const float angle = Signed(lBow->localEulerAngles().x);
  if (StateLBow > 0 && angle < maxLBow)
    lBow->SetLocalEulerAngles(lBow->localEulerAngles() + speedX * std::abs(StateLBow));
  else if (StateLBow < 0 && angle > minLBow)
    lBow->SetLocalEulerAngles(lBow->localEulerAngles() - speedX * std::abs(StateLBow));
}

// Retracting runs arm2 to its bound first, then arm3; extending brings arm3 back
// first, then arm2. At most one section moves per step.
void MobileCrane::Telescope() {
  // Only the size of the input goes into the step; the branches below supply the direction.
  const Vector3 step = armspeed * std::abs(StateArm);
  if (StateArm < 0) {
    if (arm2->localPosition().z > maxArmEx)
      arm2->SetLocalPosition(arm2->localPosition() - step);
    else if (arm3->localPosition().z > maxArmEx)
      arm3->SetLocalPosition(arm3->localPosition() - step);
  } else if (StateArm > 0) {
    if (arm3->localPosition().z < minArmEx)
      arm3->SetLocalPosition(arm3->localPosition() + step);
    else if (arm2->localPosition().z < minArmEx)
      arm2->SetLocalPosition(arm2->localPosition() + step);
  }
}

// The rope converges on the demanded extension every step, input or not. Hauling in
// runs at the difference of the two speeds.
void MobileCrane::DriveRope() {
  // With speeds of 2 and 0.5 and a step of 0.02 s, the demand grows by 0.04 or shrinks by 0.03.
  // RopeShortenSpeed has to stay below RopeExtensionSpeed for negative input to haul in.
  const float dt = Time::fixedDeltaTime();
  if (StateRope > 0)
    m_fRopeExtension += dt * RopeExtensionSpeed;
  else if (StateRope < 0)
    m_fRopeExtension -= dt * (RopeExtensionSpeed - RopeShortenSpeed);
  // The inner max keeps the upper bound from dropping below the lower one, a case std::clamp
  // leaves undefined.
  m_fRopeExtension = std::clamp(m_fRopeExtension, 0.0f, std::max(0.0f, Rope->extensibleLength));
  // Extend is given a difference, not a length: a demand of 3.0 against a current 2.9 passes 0.1,
  // and a negative value hauls in.
  Rope->Extend(m_fRopeExtension - Rope->currentExtension());
  // A rope that stopped paying out over a resting hook keeps the demand with it.
  m_fRopeExtension = std::min(m_fRopeExtension, Rope->currentExtension());
}

void MobileCrane::Reflect(TypeBuilder<MobileCrane>& t) {
  // A condition between two fields, which a kRequired flag on one field cannot express.
  t.Check([](const MobileCrane& c, std::vector<std::string>& problems) {
    if (c.position && !c.projector)
      problems.push_back("projector: required reference is empty (position is set)");
  });
  t.Field("body", &MobileCrane::body, kRequired);
  t.Field("lBow", &MobileCrane::lBow, kRequired);
  t.Field("arm2", &MobileCrane::arm2, kRequired);
  t.Field("arm3", &MobileCrane::arm3, kRequired);
  t.Field("minBody", &MobileCrane::minBody);
  t.Field("maxBody", &MobileCrane::maxBody);
  t.Field("minLBow", &MobileCrane::minLBow);
  t.Field("maxLBow", &MobileCrane::maxLBow);
  t.Field("maxArmEx", &MobileCrane::maxArmEx);
  t.Field("minArmEx", &MobileCrane::minArmEx);
  t.Field("StateBody", &MobileCrane::StateBody);
  t.Field("StateLBow", &MobileCrane::StateLBow);
  t.Field("StateRope", &MobileCrane::StateRope);
  t.Field("StateArm", &MobileCrane::StateArm);
  t.Field("position", &MobileCrane::position);
  t.Field("projector", &MobileCrane::projector);
  t.Field("bodycontroll", &MobileCrane::bodycontroll);
  t.Field("LBowRotation", &MobileCrane::LBowRotation);
  t.Field("ropecontroll", &MobileCrane::ropecontroll);
  t.Field("ArmEx", &MobileCrane::ArmEx);
  t.Field("Rope", &MobileCrane::Rope);
  t.Field("RopeExtensionSpeed", &MobileCrane::RopeExtensionSpeed);
  t.Field("RopeShortenSpeed", &MobileCrane::RopeShortenSpeed);
  t.Field("speedY", &MobileCrane::speedY);
  t.Field("speedX", &MobileCrane::speedX);
  t.Field("armspeed", &MobileCrane::armspeed);
  t.Field("m_fRopeExtension", &MobileCrane::m_fRopeExtension, kReadOnly | kNotSerialized);
}

WORKSITE_COMPONENT(MobileCrane)

}  // namespace ws
