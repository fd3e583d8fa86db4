/*
 * Builds scene objects, keeps their active state in step with the hierarchy, searches the loaded
 * scenes and passes destruction requests to the Engine. The Scene owns every object in a tree
 * separately, while parent and child links run through the Transforms. Activity flows downward:
 * Create and SetActive work out whether the parent side is active, and RefreshActiveInHierarchy
 * carries the result through components and then children. Awake and the activation calls can run
 * arbitrary code, so state is checked again after them.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace ws {

GameObject::GameObject(std::string_view n) : name(n) {}

// Defined here, where Component is a complete type, as deleting through the unique_ptr list
// requires.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view name, Scene* scene) {
  if (!scene) scene = SceneManager::GetActiveScene();
  // The constructor is private, so std::make_unique could not call it.
  auto owned = std::unique_ptr<GameObject>(new GameObject(name));
  GameObject* go = owned.get();
  go->scene_ = scene;
  // The Transform is set up by hand, with the same back pointers AddComponent would set, so
  // transform_ is valid before a scene sees the object.
  auto t = std::unique_ptr<Transform>(new Transform());
  t->gameObject_ = go;
  t->type_ = &TypeRegistry::Of<Transform>();
  go->transform_ = t.get();
  go->components_.push_back(std::move(t));
  scene->Adopt(std::move(owned));
  scene->AddRoot(go);
  // Comes last, once the object is owned and listed as a root. In a scene that is not loaded the
  // object stays inactive and its Awake waits.
  go->RefreshActiveInHierarchy(scene->isLoaded());
  return go;
}

// Returns null for a type that cannot be created. On an inactive object the component is only
// stored; RefreshActiveInHierarchy wakes it when the object first becomes active.
Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    Log::Error("Cannot add component " + type.name + " to " + name);
    return nullptr;
  }
  std::unique_ptr<Component> c = type.create();
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->type_ = &type;
  components_.push_back(std::move(c));
  if (activeInHierarchy_) {
    // Set before the call, so that a refresh triggered from inside Awake does not run Awake again.
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled the component, deactivated the object or asked for destruction.
    if (raw->enabled_ && activeInHierarchy_ && !raw->IsDestroying())
      Engine::Get().OnComponentActivated(*raw);
  }
  return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  if (&type == &TypeRegistry::Of<Transform>()) return transform_;
  for (const auto& c : components_)
    if (!c->IsDestroying() && type.IsInstance(c.get())) return c.get();
  return nullptr;
}

// Under an inactive parent only activeSelf_ changes; the new value takes effect once the parent
// becomes active.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_->parent();
  // A root has no parent to follow, so it depends on its scene being loaded.
  bool parentActive = p ? p->gameObject().activeInHierarchy() : (scene_ && scene_->isLoaded());
  RefreshActiveInHierarchy(parentActive);
}

// Propagates the active state down the hierarchy, waking components that become
// active for the first time and announcing enable/disable. Callbacks may change the
// hierarchy, so every step works on copies and re-checks state.
void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = activeSelf_ && parentActive && !IsDestroying();
  // Children depend on this object's state, so if that is unchanged the whole subtree can be
  // skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // A callback may destroy this object; the handle then reads empty and no member may be touched.
  Ref<GameObject> self(this);
  std::vector<Ref<Component>> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.emplace_back(c.get());
  if (now) {
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || !activeInHierarchy_) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      // r is read again because c is a raw pointer and would not show that Awake destroyed the
      // component.
      if (c && r && c->enabled_ && activeInHierarchy_) Engine::Get().OnComponentActivated(*c);
    }
  } else {
    for (auto& r : comps)
      if (Component* c = r.get()) {
        Engine::Get().OnComponentDeactivated(*c);
        c->StopAllRoutines();  // an inactive object runs no routines
      }
  }
  if (!self) return;
  std::vector<Ref<GameObject>> kids;
  for (int i = 0; i < transform_->childCount(); ++i)
    kids.emplace_back(&transform_->GetChild(i)->gameObject());
  // A child moved elsewhere by a callback is skipped. The current activeInHierarchy_ is passed
  // rather than now, since a callback may have switched it.
  for (auto& k : kids)
    if (GameObject* g = k.get(); g && g->transform_->parent() == transform_)
      g->RefreshActiveInHierarchy(activeInHierarchy_);
}

// Transfers ownership object by object and does not touch either scene's list of roots here;
// DontDestroyOnLoad shows the calls needed around it.
void GameObject::MoveToScene(Scene& target) {
  if (scene_ == &target) return;
  ForEachInHierarchy([&](GameObject& g) {
    if (g.scene_ && g.scene_ != &target) target.Adopt(g.scene_->Release(&g));
    g.scene_ = &target;
  });
}

// Sets flags on the whole subtree and its components; nothing is freed here.
void GameObject::MarkDestroying() {
  ForEachInHierarchy([](GameObject& g) {
    g.destroying_ = true;
    for (auto& c : g.components_) c->destroying_ = true;
  });
}

int GameObject::childObjectCount() const { return transform_->childCount(); }
// The index is not checked here and must be below childObjectCount().
GameObject* GameObject::childObject(int index) const {
  return &transform_->GetChild(index)->gameObject();
}
GameObject* GameObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? &p->gameObject() : nullptr;
}

// ---- finding
GameObject* GameObject::Find(std::string_view n) {
  for (Scene* s : SceneManager::LoadedScenes()) {
    GameObject* found = nullptr;
    for (GameObject* root : s->GetRootGameObjects()) {
      root->ForEachInHierarchy([&](GameObject& g) {
        // The visit cannot stop early, so the !found test is what keeps the first match.
        if (!found && g.activeInHierarchy_ && !g.IsDestroying() && g.name == n) found = &g;
      });
      if (found) return found;
    }
  }
  return nullptr;
}

// "/A/B/C" looks for a root "A" and then "B/C" below it. Without a leading slash this is a search
// by name, which finds active objects only.
GameObject* GameObject::FindByPath(std::string_view path) {
  if (path.empty() || path[0] != '/') return Find(path);
  path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Scene* s : SceneManager::LoadedScenes())
    for (GameObject* root : s->GetRootGameObjects()) {
      // Roots may share a name, so the search goes on to the next one when the rest of the path is
      // not found below this one.
      if (root->name != rootName || root->IsDestroying()) continue;
      if (Transform* t = root->transform().Find(rest)) return &t->gameObject();
    }
  return nullptr;
}

// Gathers every match before taking the first, so it costs as much as the full list.
GameObject* GameObject::FindWithTag(std::string_view t) {
  auto all = FindGameObjectsWithTag(t);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  for (Scene* s : SceneManager::LoadedScenes())
    for (GameObject* root : s->GetRootGameObjects())
      root->ForEachInHierarchy([&](GameObject& g) {
        if (g.activeInHierarchy_ && !g.IsDestroying() && g.tag == t) out.push_back(&g);
      });
  return out;
}

// Built from the leaf upward: "/Leaf", "/Child/Leaf", "/Root/Child/Leaf". Names need not be
// unique, so FindByPath may return a different object for the same path.
std::string GameObject::path() const {
  std::string p = "/" + name;
  for (Transform* t = transform_->parent(); t; t = t->parent()) p = "/" + t->gameObject().name + p;
  return p;
}

void GameObject::Reflect(TypeBuilder<GameObject>& t) {
  t.Field("name", &GameObject::name);
  t.Field("tag", &GameObject::tag);
  t.Field("layer", &GameObject::layer);
  // Writing goes through SetActive so that components are woken and notified; activeInHierarchy is
  // derived and has no setter.
  t.Property("activeSelf", &GameObject::activeSelf, &GameObject::SetActive);
  t.Property("activeInHierarchy", &GameObject::activeInHierarchy, nullptr);
  // As a registered operation it can also be named by a persistent call of a GameEvent.
  t.Op("SetActive", &GameObject::SetActive);
}

// ---- destruction
void Destroy(GameObject* object) {
  if (object && !object->IsDestroying()) Engine::Get().ScheduleDestroy(*object);
}
void Destroy(Component* component) {
  if (component && !component->IsDestroying()) Engine::Get().ScheduleDestroy(*component);
}
// The Engine takes an absolute game time: a delay of 3 at time 12 is passed as 15.
void Destroy(GameObject* object, float delaySeconds) {
  if (object) Engine::Get().ScheduleDestroy(*object, Time::time() + delaySeconds);
}
void DestroyImmediate(GameObject* object);  // in Engine.cpp

// Acts on the root, so parents and siblings of the object are kept as well.
void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform().root();
  GameObject& r = root->gameObject();
  Scene& keep = SceneManager::DontDestroyOnLoadScene();
  // Already kept; going on would add the root a second time.
  if (r.scene() == &keep) return;
  // Must come before MoveToScene, which changes scene() and so loses the way to the old scene's
  // root list.
  if (r.scene()) r.scene()->RemoveRoot(&r);
  r.MoveToScene(keep);
  keep.AddRoot(&r);
}

}  // namespace ws
