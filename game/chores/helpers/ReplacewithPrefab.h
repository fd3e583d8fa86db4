// Data only: a template object and the transforms a level tool would replace with copies
// of it. No run-time behaviour.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ws {

class ReplacewithPrefab : public Component {
 public:
  Ref<GameObject> prefab;                 // the template object
  std::vector<Ref<Transform>> ToReplace;  // the transforms it stands for

  static void Reflect(TypeBuilder<ReplacewithPrefab>& t);
};

}  // namespace ws
