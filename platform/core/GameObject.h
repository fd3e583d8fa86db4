// A scene object: name, tag, layer, active flag and components. Every GameObject has a
// Transform as its first component. Objects live in a Scene; `Destroy` takes effect at
// the end of the frame, `DestroyImmediate` at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace ws {

class Component;
class Transform;
class Scene;
class TypeInfo;
template <class T>
class TypeBuilder;

class GameObject final : public Object {
 public:
  // Creates an active object with a Transform, at the root of `scene` (default: the
  // active scene).
  static GameObject* Create(std::string_view name, Scene* scene = nullptr);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // ---- Components ----
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(TypeOf<T>()));
  }
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* GetComponent() const;
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth-first, this object first. Inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // ---- Finding across loaded scenes ----
  // First active object with that name (scene order, depth-first).
  static GameObject* Find(std::string_view name);
  // Absolute path "/Root/Child/Leaf" in any loaded scene (inactive objects too).
  static GameObject* FindByPath(std::string_view path);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // "/Root/Child" path of this object in its scene.
  std::string path() const;

  // Scripts see name, tag, layer, activeSelf and activeInHierarchy.
  static void Reflect(TypeBuilder<GameObject>& t);

  // Hierarchy through the transform, usable where Transform is not yet complete.
  int childObjectCount() const;
  GameObject* childObject(int index) const;
  GameObject* parentObject() const;

  // Moves this object and its descendants' ownership into `target` (engine use).
  void MoveToScene(Scene& target);

  // Visits this object and its descendants depth-first (inactive ones too).
  template <class F>
  void ForEachInHierarchy(F&& f);

 private:
  friend class Engine;
  friend struct EngineInternals;
  friend class Scene;
  friend class SceneManager;
  friend class Transform;
  friend class Component;
  explicit GameObject(std::string_view name);
  template <class T>
  static const TypeInfo& TypeOf();
  void CollectInChildren(const TypeInfo* type, bool includeInactive, bool firstOnly,
                         std::vector<Component*>& out) const;
  void RefreshActiveInHierarchy(bool parentActive);
  void MarkDestroying();

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
};

// Deferred destruction at the end of the frame (object with its children, or a component).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys after `delaySeconds` of game time.
void Destroy(GameObject* object, float delaySeconds);
// Removes the object at once (its handles read empty immediately).
void DestroyImmediate(GameObject* object);
// Moves the object's root to the scene kept across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace ws

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ws {

template <class T>
const TypeInfo& GameObject::TypeOf() {
  return TypeRegistry::Of<T>();
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
  return out;
}

template <class F>
void GameObject::ForEachInHierarchy(F&& f) {
  f(*this);
  for (int i = 0; i < childObjectCount(); ++i) childObject(i)->ForEachInHierarchy(f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0; i < childObjectCount(); ++i)
    if (T* t = childObject(i)->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (int i = 0; i < childObjectCount(); ++i)
    for (T* t : childObject(i)->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parentObject())
    if (T* c = g->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace ws
