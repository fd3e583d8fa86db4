// Snaps the object that carries it to a marker, at once: world or local position, world
// or local rotation. With ignore_y the position operations keep the object's own height
// (world y for SetPos, local y for SetLocalPos).
//
// Callbacks: none; the operations are wired to level events. Writes its own transform.
#pragma once

#include "platform/core/Component.h"

namespace ws {

class SetTransform : public Component {
 public:
  bool ignore_y = false;  // position operations keep this object's own height

  // World position := the marker's (x and z only with ignore_y).
  void SetPos(Transform* pos);
  // Local position := the marker's local position value, whatever its parent.
  void SetLocalPos(Transform* pos);
  // World Euler angles := the marker's.
  void SetRot(Transform* pos);
  // Local Euler angles := the marker's local ones.
  void SetLocalRot(Transform* pos);

  static void Reflect(TypeBuilder<SetTransform>& t);
};

}  // namespace ws
