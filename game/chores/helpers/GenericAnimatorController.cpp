/*
 * Switches an animator's boolean parameters so that a character plays a gesture, once at start or
 * on request. Start resolves the animator and queues LateStart under the same name that Reflect
 * registers, while SetState works independently of that timer.
 */
#include "game/chores/helpers/GenericAnimatorController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace ws {

namespace {
// Spelled like the non-idle AnimationState values; a gesture added there but not here would stay
// true when SetState moves on to another.
constexpr const char* kGestures[] = {"Inspecting", "one_hand_wave", "two_hand_wave",
                                     "Clapping",   "ButtonPush",    "Victory"};
}  // namespace

void GenericAnimatorController::Start() {
  if (!animator) animator = GetComponent<Animator>();
  if (animator) Invoke("LateStart", Random::Range(0.0f, delay));
}

void GenericAnimatorController::LateStart() {
  if (!animator || animationstate == AnimationState::idle) return;
  animator->SetBool(EnumToString(animationstate), true);
}

void GenericAnimatorController::SetState(const std::string& state) {
  if (!animator) return;
  for (const char* gesture : kGestures) animator->SetBool(gesture, false);
  // Set after the loop, because the loop has just cleared this parameter too when it is a listed
  // gesture.
  animator->SetBool(state, true);
}

void GenericAnimatorController::Reflect(TypeBuilder<GenericAnimatorController>& t) {
  t.Field("animator", &GenericAnimatorController::animator);
  t.Field("delay", &GenericAnimatorController::delay);
  t.Field("animationstate", &GenericAnimatorController::animationstate);
  t.Op("SetState", &GenericAnimatorController::SetState);
  t.Op("LateStart", &GenericAnimatorController::LateStart);
}

WORKSITE_COMPONENT(GenericAnimatorController)

}  // namespace ws
