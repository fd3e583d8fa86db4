/*
 * Plays a path tween on the component's own object, set up from its reflected fields. Play checks
 * those fields, builds the tween and keeps its handle; Stop, a new Play and destruction all kill
 * through that handle, so the component never runs two paths at once. Changed fields take effect
 * at the next Play.
 */
#include "platform/tween/PathTween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ws {

namespace {
void Warn(const GameObject& go, std::string_view problem) {
  std::string line = "PathTween on ";
  line += go.path();
  line += ": ";
  line += problem;
  Log::Warning(line);
}
}  // namespace

void PathTween::Play() {
  // Comes before the checks, so a rejected Play also ends the path that was running.
  tween_.Kill();
  if (waypoints.empty()) {
    Warn(gameObject(), "no waypoints, nothing to play");
    return;
  }
  if (duration < 0 || resolution < 1 || loops == 0 || loops < -1) {
    Warn(gameObject(), "needs duration >= 0, resolution >= 1 and loops >= 1 or -1; not played");
    return;
  }
  tween_ = Tween::PathLocal(transform(), waypoints, duration, resolution)
               .SetEase(ease)
               .SetLoops(loops, loopType);
}

void PathTween::Stop() { tween_.Kill(); }

void PathTween::Start() {
  if (autoPlay) Play();
}

// The tween drives this object's transform, so it must not outlive the component.
void PathTween::OnDestroy() { tween_.Kill(); }

void PathTween::Reflect(TypeBuilder<PathTween>& t) {
  t.Field("waypoints", &PathTween::waypoints);
  t.Field("duration", &PathTween::duration);
  t.Field("loops", &PathTween::loops);
  t.Field("loopType", &PathTween::loopType);
  t.Field("ease", &PathTween::ease);
  t.Field("resolution", &PathTween::resolution);
  t.Field("autoPlay", &PathTween::autoPlay);
  t.Op("Play", &PathTween::Play);
  t.Op("Stop", &PathTween::Stop);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::PathTween)
