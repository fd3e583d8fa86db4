// A trigger zone that counts the objects named `objectName` inside it. An entering
// one hides its first child (a marker, a label), a leaving one shows it again. Names
// are compared exactly.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace ws {

class LoadingObjects : public Component {
 public:
  std::string objectName;      // name of the objects to count
  int no = 0;                  // how many are inside
  Ref<GameObject> gameobject;  // the last one that entered

  static void Reflect(TypeBuilder<LoadingObjects>& t);

 private:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace ws
