// Fills reference fields of a component on its own object with objects of the menus
// scene (the on-screen control groups and their buttons), found by absolute path when
// the level wakes. A level template cannot name them in its own data: the gameplay
// scene also loads on its own, without the menus, and a reference that resolves to
// nothing would reject the whole scene. Runs in Awake, so the component sees the
// references from its Start; a path that finds nothing leaves its field empty (the
// component then reports it as a required reference, as it would any empty one).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace ws {

class MenuLinks : public Component {
 public:
  std::string component;            // type name of the component to fill
  std::vector<std::string> fields;  // its reference fields ...
  std::vector<std::string> paths;   // ... and the absolute path for each

  static void Reflect(TypeBuilder<MenuLinks>& t);

 private:
  void Awake() override;
};

}  // namespace ws
