/*
 * Picks a state from boolean parameters each frame and plays that state's clip. SetBool only
 * stores a value; Update calls Choose, restarts the clock if the answer changed or advances it if
 * not, and samples the clip at that time. Several parameter changes between two updates therefore
 * cause at most one switch. A state index of -1 means no state qualifies, and nothing is posed.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ws {

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& t) {
  t.Field("name", &AnimatorParameter::name);
  t.Field("value", &AnimatorParameter::value);
}

void AnimatorState::Reflect(TypeBuilder<AnimatorState>& t) {
  t.Field("name", &AnimatorState::name);
  t.Field("clip", &AnimatorState::clip);
  t.Field("when", &AnimatorState::when);
}

AnimatorParameter* Animator::Param(std::string_view name) {
  for (AnimatorParameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (AnimatorParameter* p = Param(name)) {
    p->value = value;
    return;
  }
  // Remembering reported names keeps a caller that sets the same unknown parameter every frame
  // from filling the log.
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    Log::Warning("Animator on " + gameObject().path() + ": no parameter \"" + std::string(name) +
                 "\"");
  }
}

bool Animator::GetBool(std::string_view name) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == name) return p.value;
  // An unknown parameter reads as false, so a state that lists one in `when` cannot be chosen
  // while it is missing.
  return false;
}

const std::string& Animator::currentState() const {
  // The function returns a reference, so the empty name has to outlive the call.
  static const std::string none;
  return state_ >= 0 && state_ < static_cast<int>(states.size()) ? states[state_].name : none;
}

int Animator::Choose() const {
  for (size_t i = 0; i < states.size(); ++i) {
    bool ok = true;
    for (const std::string& p : states[i].when) ok = ok && GetBool(p);
    if (ok) return static_cast<int>(i);
  }
  return -1;
}

void Animator::Update() {
  const int next = Choose();
  if (next != state_) {
    state_ = next;
    // The frame that enters a state does not add its own time, so the clip is first shown at 0.
    // The target cache goes too, since it belongs to the previous state's clip.
    elapsed_ = 0;
    targets_.clear();
  } else {
    // At speed 0.5 a 0.02 s frame adds 0.01 s; speed 0 freezes the pose.
    elapsed_ += Time::deltaTime() * speed;
  }
  if (state_ < 0) return;
  const std::string& clipName = states[state_].clip;
  // The first clip with a matching name wins. Without a match the objects keep their last pose
  // while the state's clock runs on.
  for (const AnimationClip& c : clips)
    if (c.name == clipName) {
      c.Sample(transform(), c.ClipTime(elapsed_), targets_);
      break;
    }
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Property("enabled", &Component::enabled, &Component::SetEnabled);
  t.Field("parameters", &Animator::parameters);
  t.Field("states", &Animator::states);
  t.Field("clips", &Animator::clips);
  t.Field("speed", &Animator::speed);
  t.Property("currentState", &Animator::currentState, nullptr, kNotSerialized);
}

WORKSITE_RECORD(AnimatorParameter)
WORKSITE_RECORD(AnimatorState)
WORKSITE_COMPONENT(Animator)

}  // namespace ws
