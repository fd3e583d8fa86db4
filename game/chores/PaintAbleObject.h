// A surface that can be painted: gives its renderer a private, writable copy of the
// decal texture (material property "_DecalTex"), so painting this object never changes
// the shared texture asset or another object that uses it.
//
// Callbacks: Awake only (before any component's Start, so a painter that starts later
// finds the copy). Reads and writes the material instance of the MeshRenderer on its
// object. No fields.
#pragma once

#include "platform/core/Component.h"

namespace ws {

class PaintAbleObject : public Component {
 public:
  static void Reflect(TypeBuilder<PaintAbleObject>& t);

 private:
  void Awake() override;
};

}  // namespace ws
