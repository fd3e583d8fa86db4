// Making objects at run time: instances of templates and clones of scene objects.
//
// An instance is built asleep, its scene data and the command-line field overrides
// (SceneFiles::SetFieldOverride) are applied, and only then is it placed: under
// `parent` (in the parent's scene) or at the root of the active scene. It wakes
// (Awake/OnEnable) as it is placed, if its new place is active. The root keeps its
// template's (or original's) name.
//
// A clone copies the original's hierarchy: names, tags, layers, active flags, local
// poses, components with their enabled flags and reflected fields. References that
// point into the original's hierarchy (objects, transforms, components, event
// targets) are remapped to the clone's own objects; references elsewhere are kept.
//
// With a position and rotation the root is placed at that world pose; without, the
// root keeps its local pose (relative to `parent`, or to the world). A template that
// cannot be built logs one error and gives nullptr; nothing of it stays.
#pragma once

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/scene/Template.h"

namespace ws {

class Transform;

GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// A template file by path or name (Template::ResolvePath).
GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templatePath, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Clones the component's object and returns the clone's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, Transform* parent = nullptr) {
  if (!original) return nullptr;
  GameObject* clone = Instantiate(&original->gameObject(), parent);
  return clone ? clone->template GetComponent<T>() : nullptr;
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
  if (!original) return nullptr;
  GameObject* clone = Instantiate(&original->gameObject(), position, rotation, parent);
  return clone ? clone->template GetComponent<T>() : nullptr;
}

}  // namespace ws
