// Spins its object about the vertical at 100 degrees per second, keeping the x and z
// angles it started with (a turning beacon, a fan).
//
// Callbacks: Start, Update. Writes its own world Euler angles.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ws {

class Rotate : public Component {
 public:
  Vector3 angle{0, 0, 0};  // degrees, world Euler angles; taken from the object at start

  static void Reflect(TypeBuilder<Rotate>& t);

 private:
  void Start() override;
  void Update() override;
};

}  // namespace ws
