// Opacity and interaction of a whole UI subtree. Groups multiply down the hierarchy:
// an element's opacity is its own colour alpha times every group's alpha above it, and
// it can be used only while every group above it is interactable.
//
// Hit tests skip elements under a group that does not block raycasts, and elements
// whose combined group alpha is 0: a fully transparent element cannot be tapped.
// An element under a non-interactable group still takes the hit (it blocks what is
// behind it) but does not react.
#pragma once

#include "platform/core/Component.h"

namespace ws {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;  // groups above this one have no effect below it

  static void Reflect(TypeBuilder<CanvasGroup>& t);
};

// The combined effect of the groups on and above `object` (enabled groups only).
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace ws
