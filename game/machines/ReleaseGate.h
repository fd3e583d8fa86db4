// Makes placing a load a matter of skill: the release button of a hook works only while
// the load it holds hangs over that load's target, within `radius` metres across and
// `maxHeight` metres above it. Outside, the button shows disabled (and its key, which
// acts only through the button, does nothing too). The hook still slides the load the
// last bit onto its spot.
//
// Callbacks: Start (finds the button by path), LateUpdate (after the machine moved),
// OnDisable (leaves the shared button interactable for the next level). Reads the
// hook's held load and current target; writes the button's interactable flag.
#pragma once

#include <string>

#include "game/machines/AttachOnCollision.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace ws {

class ReleaseGate : public Component {
 public:
  Ref<AttachOnCollision> hook;  // required: the hook whose releases are gated
  std::string button;           // required: absolute path of the release button
  float radius = 2.5f;          // metres, across, from the held load to its target
  float maxHeight = 6;          // metres the load may hang above its target

  // Whether a release now would be allowed (the held load is over its target).
  bool overTarget() const { return over_; }

  static void Reflect(TypeBuilder<ReleaseGate>& t);

 private:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

  Ref<Button> bound_;
  bool over_ = false;
  bool idle_ = false;
};

}  // namespace ws
