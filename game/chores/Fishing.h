// One fishing catch: cast, wait while the fish bar fills, reel the fish in.
//
// Every frame it reads the cast axis `caststr` and the reel axis `reelstr` (positive
// while their on-screen buttons are held). A positive cast hides the cast group and
// starts a fill of the bar to its maximum over Time_to_catch; its end shows the reel
// group. A positive reel hides the reel group, stops the fish's swimming path, pulls
// it to the reel point with the clip "FishSkeleton|outwater" and drains the bar to 0
// over the same time; the drain's end fires OnFishCatch. Each frame of a held button
// starts its step again from where the bar is; the reel never waits for a full bar.
//
// Callbacks: Start (takes the FishingCast and FishingReel groups and the FishBar
// slider from the screen manager when it exists, and shows the cast group), Update.
// Writes the bar's value, the groups' active flags and the fish's position. After a
// catch nothing is shown again: the level shows the cast group for the next catch.
//
// Without a bar (no screen manager and none in the scene) it logs one error and stays
// idle; a fish without a reel point is reeled nowhere (the bar still drains).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Slider.h"

namespace ws {

class Fishing : public Component {
 public:
  Ref<GameObject> castreel;   // the cast button group; the screen manager's at start
  Ref<GameObject> catchreel;  // the reel button group; the screen manager's at start
  Ref<Slider> Progress;       // the fish bar; the screen manager's at start
  float Time_to_catch = 5;    // seconds of the fill, of the drain and of the pull
  Ref<Transform> fish;        // optional: swims by its PathTween, has an Animation
  Ref<Transform> reelpoint;   // world point the fish is pulled to
  float cast = 0;             // cast axis, this frame
  float reel = 0;             // reel axis, this frame
  std::string caststr = "Fire1";
  std::string reelstr = "Fire2";
  GameEvent OnFishCatch;  // a reel finished

  // Tweens the bar to `value` over Time_to_catch and then shows `btn` (the reference
  // is held from now on).
  void WaitToCatchFish(float value, Ref<GameObject> btn);
  // Pulls the fish in and tweens the bar to `value`; the bar's end fires OnFishCatch.
  // `btn` is not used.
  void WaitToReelFish(float value, Ref<GameObject> btn);

  static void Reflect(TypeBuilder<Fishing>& t);

 private:
  void Start() override;
  void Update() override;

  bool idle_ = false;  // no bar to drive
};

}  // namespace ws
