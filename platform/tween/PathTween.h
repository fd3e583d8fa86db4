// Moves its object's local position along authored waypoints (a fish's swimming path,
// a patrol): a Catmull-Rom curve from where the object is through every waypoint.
// Plays at Start when `autoPlay` is set; Stop leaves the object where it is. Uses the
// engine callbacks Start and OnDestroy only; the motion runs in the tween phase.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace ws {

class PathTween : public Component {
 public:
  std::vector<Vector3> waypoints;         // in the parent's space, passed in order
  float duration = 1;                     // seconds per pass along the path
  int loops = 1;                          // passes in all; -1 repeats until stopped
  LoopType loopType = LoopType::Restart;  // Yoyo swims back along the same curve
  Ease ease = kDefaultEase;
  int resolution = 10;   // samples per segment for even speed
  bool autoPlay = true;  // Play at Start

  // Starts the path from where the object is now (restarts it if it was playing).
  void Play();
  // Stops the motion; the object stays where it is.
  void Stop();
  bool isPlaying() const { return tween_.IsActive(); }

  static void Reflect(TypeBuilder<PathTween>& t);

 private:
  void Start() override;
  void OnDestroy() override;
  Tween tween_;
};

}  // namespace ws
