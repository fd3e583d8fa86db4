// Keeps `follower` at `target`'s world position every physics step (its rotation is
// left alone): a marker or a light that rides along with a moving object.
//
// Callbacks: Start (checks the references), FixedUpdate. Writes follower's position.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ws {

class PositionMapper : public Component {
 public:
  Ref<Transform> target;    // followed
  Ref<Transform> follower;  // moved

  static void Reflect(TypeBuilder<PositionMapper>& t);

 private:
  void Start() override;
  void FixedUpdate() override;
  bool idle_ = false;  // a required reference is empty
};

}  // namespace ws
