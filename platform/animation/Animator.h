// A state machine over clips driven by boolean parameters. Every frame the active state
// is the first state, in list order, whose `when` parameters are all true (a state
// without conditions always qualifies, so the default state goes last). Entering a
// state starts its clip from the beginning; looping clips repeat, others hold their
// last frame. Game time, scaled by `speed`.
//
// Scene data:
//   "parameters": [{"name": "Milking"}],
//   "states": [{"name": "Milk", "clip": "MilkLoop", "when": ["Milking"]},
//              {"name": "Idle", "clip": "Idle"}],
//   "clips": [ ...clips as in AnimationClip.h... ]
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"

namespace ws {

struct AnimatorParameter {
  std::string name;
  bool value = false;
  static void Reflect(TypeBuilder<AnimatorParameter>& t);
};

struct AnimatorState {
  std::string name;
  std::string clip;               // name of a clip in the animator's clips ("" none)
  std::vector<std::string> when;  // boolean parameters that must all be true
  static void Reflect(TypeBuilder<AnimatorState>& t);
};

class Animator : public Component {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimationClip> clips;
  float speed = 1;  // playback rate

  // Unknown names are reported once per name and otherwise ignored.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Name of the active state ("" before the first frame or without states).
  const std::string& currentState() const;
  float stateTime() const { return elapsed_; }

  static void Reflect(TypeBuilder<Animator>& t);

 private:
  void Update() override;
  int Choose() const;
  AnimatorParameter* Param(std::string_view name);
  int state_ = -1;
  float elapsed_ = 0;
  std::vector<Ref<Transform>> targets_;
  std::vector<std::string> warned_;
};

}  // namespace ws
