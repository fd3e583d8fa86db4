// Tower-crane control: the jib slews with inertia, a trolley travels along the jib
// between two stops and a physics rope carries the hook.
//
// Every frame (Update, skipped while `enable` is false) it reads the axes "MCLR"
// (slew), "MCUD" (trolley) and `ropecontroll` (rope demand). Slewing and the trolley
// accelerate only at an exact full deflection of +1 or -1; anything else, a partial
// deflection included, damps the speed by a factor per frame (not scaled by time).
// +1 on "MCLR" slews toward negative y angles; -1 on "MCUD" runs the trolley out. The
// trolley stops dead at either stop. Work sounds are started while their control is
// held (the rope sound on "Vertical") and play to their end; they are never stopped.
//
// Every physics step (FixedUpdate, also while `enable` is false) the rope converges
// on the demanded extension, clamped to the rope's range. The demand starts at 0, so
// the first step hauls the rope fully in.
//
// Start adds one audio source per clip to the crane's object and, 0.1 s later, puts
// the trolley at the inner stop (then logs "setting rope pos" 0.5 s after that).
// Never reports to the mission and never shows or hides controls.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsRope.h"

namespace ws {

class CraneControl : public Component {
 public:
  Ref<Transform> craneRotationObject;  // slewing part, turns about its local y
  Ref<Transform> trollyObject;         // the trolley, placed in world space
  Ref<Transform> trollyInStop;         // world position of the inner end (0)
  Ref<Transform> trollyOutStop;        // world position of the outer end (1)
  float rotationAccel = 3;             // degrees per second squared
  float maxRotationVelocity = 7;       // degrees per second
  float rotationDampening = 0.985f;    // factor per frame, not scaled by time
  float trollyAccel = 3;               // tenths of the span per second squared
  float maxTrollyVelocity = 7;         // tenths of the span per second
  float trollyDampening = 0.985f;      // factor per frame, not scaled by time
  AudioClipPtr clipRope;               // rope, slewing and trolley sounds
  AudioClipPtr clipCrane;
  AudioClipPtr clipTrolly;
  bool enable = true;            // false: controls ignored, the rope still follows
  int StateRope = 0;             // rope input this frame, truncated: -1, 0 or 1
  std::string ropecontroll;      // name of the rope axis
  Ref<PhysicsRope> Rope;         // optional hoist rope
  float RopeExtensionSpeed = 0;  // metres per second paid out
  float RopeShortenSpeed = 0;    // subtracted from RopeExtensionSpeed when hauling in

  float rotationVelocityNow() const { return rotationVelocity; }  // degrees per second
  float trollyVelocityNow() const { return trollyVelocity; }      // spans per second
  float trollyPositionNow() const { return trollyPosition; }      // 0 inner .. 1 outer
  float ropeExtension() const { return m_fRopeExtension; }        // demanded, metres
  AudioSource* ropeSource() const { return srcRope.get(); }
  AudioSource* craneSource() const { return srcCrane.get(); }
  AudioSource* trollySource() const { return srcTrolly.get(); }

  static void Reflect(TypeBuilder<CraneControl>& t);

 private:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  Routine PlaceTrolleyAtStart();
  void Slew(float dt);
  void MoveTrolley(float dt);
  static void StartSound(AudioSource* source);

  float rotationVelocity = 0;   // degrees per second
  float trollyVelocity = 0;     // spans per second
  float trollyPosition = 0.5f;  // 0 at the inner stop, 1 at the outer
  Ref<AudioSource> srcRope;     // made at start, one per clip
  Ref<AudioSource> srcCrane;
  Ref<AudioSource> srcTrolly;
  float m_fRopeExtension = 0;  // demanded extension, metres
  bool idle_ = false;          // a required reference is empty
};

}  // namespace ws
