// A character's gesture animations through the animator's boolean parameters. At start,
// after a random wait of 0 to `delay` seconds (so a crowd does not move in step), the
// parameter named after `animationstate` is set true; `idle` sets nothing. SetState(name)
// clears the six gesture parameters, then sets the named one.
//
// Callbacks: Start (schedules LateStart by name). Writes the animator's booleans.
#pragma once

#include <cstdint>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace ws {

// Values 1 to 6 are also the names of the animator's boolean parameters.
enum class AnimationState : int32_t {
  idle,
  Inspecting,
  one_hand_wave,
  two_hand_wave,
  Clapping,
  ButtonPush,
  Victory,
};

class GenericAnimatorController : public Component {
 public:
  Ref<Animator> animator;  // optional; the object's own animator when empty
  float delay = 2;         // seconds: the start gesture begins after 0..delay
  AnimationState animationstate = AnimationState::idle;

  // Clears the six gesture booleans, then sets `state` (any parameter name) true.
  void SetState(const std::string& state);

  static void Reflect(TypeBuilder<GenericAnimatorController>& t);

 private:
  void Start() override;
  // The start gesture (a timed call by name from Start).
  void LateStart();
};

}  // namespace ws

WORKSITE_ENUM(ws::AnimationState, idle, Inspecting, one_hand_wave, two_hand_wave, Clapping,
              ButtonPush, Victory)
