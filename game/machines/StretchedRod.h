// A rod stretched between two points, drawn by the built-in Cylinder (2 m along its
// local y): every frame, after the machines moved (LateUpdate), its object is put
// between `from` and `to`, turned so its y runs along the line, and scaled along y to
// the length it covers. A hydraulic cylinder is two of them on the same pair of
// points: a thick barrel of fixed `length` from `from`, and a thin piston rod that
// runs the whole way. The object's x and z scale (the thickness) are left as set.
//
// Callbacks: LateUpdate. Writes its own world position, rotation and local y scale;
// its parents must carry no scale.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ws {

class Transform;

class StretchedRod : public Component {
 public:
  Ref<Transform> from;  // the end the rod starts at
  Ref<Transform> to;    // the end it points to
  float length = 0;     // metres from `from`; 0: the whole way to `to`

  static void Reflect(TypeBuilder<StretchedRod>& t);

 private:
  void LateUpdate() override;
};

}  // namespace ws
