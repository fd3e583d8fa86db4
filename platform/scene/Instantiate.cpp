/*
 * Makes new hierarchies from template files or live objects by building first and placing last.
 * The public overloads fold their arguments into a Pose and go through FromTemplate, FromPath or
 * FromObject to InstantiateFile, where an ObjectBuilder reads the file, or to Clone, which copies
 * the objects first and their fields second. Both build in a local staging Scene and end in Place,
 * so a file build that fails can be thrown away before it touches the target scene. The staging
 * scene dies with the function that owns it, so the root must be moved out or destroyed before the
 * return.
 */
#include "platform/scene/Instantiate.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldOverrides.h"
#include "platform/scene/ObjectBuilder.h"

namespace ws {

namespace {
using scene_internal::FileScope;
using scene_internal::ObjectBuilder;

// With `given` false the other two members are ignored, so asking for the world origin ({true, 0,
// identity}) differs from giving no pose at all.
struct Pose {
  bool given = false;
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
};

// Moves a built root out of its staging scene to its place: under `parent` (into the
// parent's scene) or at the root of the active scene. It wakes there if the place is
// active, with its pose and fields already set.
GameObject* Place(GameObject* root, Scene& staging, const Pose& pose, Transform* parent) {
  Transform& t = root->transform();
  if (parent) {
    if (pose.given) {
      // SetParent(parent, false) keeps local values, so the world pose is converted to the
      // parent's space first. For an unrotated, unscaled parent at (10,0,0), world (12,0,0)
      // becomes local (2,0,0). The pose is set before SetParent because the object may wake inside
      // that call.
      t.SetLocalPosition(parent->InverseTransformPoint(pose.position));
      t.SetLocalRotation(glm::inverse(parent->rotation()) * pose.rotation);
    }
    t.SetParent(parent, false);
    return root;
  }
  if (pose.given) {
    t.SetLocalPosition(pose.position);
    t.SetLocalRotation(pose.rotation);
  }
  Scene* target = SceneManager::GetActiveScene();
  // The caller's staging scene is about to go out of scope, so the root leaves its list before
  // joining the target. If the target is not loaded, the root is added but not activated here.
  staging.RemoveRoot(root);
  root->MoveToScene(*target);
  target->AddRoot(root);
  if (target->isLoaded()) SceneManager::ActivateRoot(*root);
  return root;
}

void Discard(Scene& staging) {
  // `auto` takes a copy of the list, so the loop does not walk a container that DestroyImmediate
  // may change.
  auto roots = staging.GetRootGameObjects();
  for (GameObject* r : roots) DestroyImmediate(r);
}

GameObject* InstantiateFile(const std::shared_ptr<const TemplateFile>& file, const Pose& pose,
                            Transform* parent) {
  Scene staging;
  staging.name = "Instantiate";
  ObjectBuilder builder(staging, nullptr);
  auto scope = std::make_shared<FileScope>();
  scope->file = "Instantiate";
  GameObject* root = builder.Instance(file, nullptr, scope, nullptr);
  // Finish runs only when Instance gave a root, because the fields it sets belong to the objects
  // made there. Either failure may leave a partial tree, which Discard removes.
  if (!root || !builder.Finish()) {
    Log::Error("Instantiate: " + builder.error());
    Discard(staging);
    return nullptr;
  }
  return Place(root, staging, pose, parent);
}

// ---------------------------------------------------------------- cloning
using CloneMap = std::unordered_map<const Object*, Object*>;
using ComponentPairs = std::vector<std::pair<Component*, Component*>>;

// Mirrors `src` and its descendants in `staging`: objects, local poses, components.
GameObject* CopyHierarchy(const GameObject& src, Transform* parent, Scene& staging, CloneMap& map,
                          ComponentPairs& pairs) {
  GameObject* go = GameObject::Create(src.name, &staging);
  if (parent) go->transform().SetParent(parent, false);
  go->tag = src.tag;
  go->layer = src.layer;
  go->SetActive(src.activeSelf());
  const Transform& from = src.transform();
  Transform& to = go->transform();
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
  map[&src] = go;
  map[&from] = &to;
  for (const auto& c : src.components()) {
    // The transform came with the new object and its pose is already copied, so adding it again as
    // a component would be wrong.
    if (c.get() == &from || c->IsDestroying()) continue;
    const TypeInfo& type = c->type();
    // A component that cannot be made is left out of `map` as well, so references to it in the
    // clone still point at the original's component.
    Component* copy = type.create ? go->AddComponent(type) : nullptr;
    if (!copy) {
      Log::Warning("Instantiate: " + src.path() + ": " + type.name + " cannot be copied");
      continue;
    }
    map[c.get()] = copy;
    // Fields wait until the whole hierarchy exists, since one may refer to an object that is
    // copied later.
    pairs.emplace_back(c.get(), copy);
  }
  for (int i = 0; i < src.childObjectCount(); ++i)
    if (GameObject* child = src.childObject(i); !child->IsDestroying())
      CopyHierarchy(*child, &to, staging, map, pairs);
  return go;
}

// References to the original's own objects become references to the copies.
void Remap(Value& v, const CloneMap& map) {
  switch (v.kind()) {
    case Value::Kind::Reference:
      // A reference not found in the map stays as it is. In a list [own child, outside object],
      // the first entry becomes the copied child and the second is unchanged.
      if (auto it = map.find(v.asReference()); it != map.end()) v = Value::Reference(it->second);
      break;
    case Value::Kind::Array:
      for (Value& e : v.asArray()) Remap(e, map);
      break;
    case Value::Kind::Object:
      for (auto& [k, e] : v.asObject()) Remap(e, map);
      break;
    default:
      break;
  }
}

// Paths (event targets are copied as paths) into the original resolve in the clone.
class CloneContext : public ReadContext {
 public:
  CloneContext(const GameObject& original, GameObject& clone)
      : original_(original), clone_(clone), originalPath_(original.path()) {}

  GameObject* ResolveObject(std::string_view path) override {
    if (path == originalPath_) return &clone_;
    // The check for '/' stops a mere name prefix from matching. With the original at "/Ship",
    // "/Ship/Hook" is looked up as "Hook" in the clone, while "/Ship2" falls through to the scene
    // search. A path inside the original that the clone lacks gives nullptr, not the original's
    // object.
    if (path.starts_with(originalPath_) && path.size() > originalPath_.size() &&
        path[originalPath_.size()] == '/') {
      Transform* t = clone_.transform().Find(path.substr(originalPath_.size() + 1));
      return t ? &t->gameObject() : nullptr;
    }
    if (Scene* s = original_.scene())
      if (GameObject* g = scene_internal::FindInScene(*s, path)) return g;
    return GameObject::FindByPath(path);
  }

 private:
  const GameObject& original_;
  GameObject& clone_;
  std::string originalPath_;
};

GameObject* Clone(GameObject& original, const Pose& pose, Transform* parent) {
  Scene staging;
  staging.name = "Instantiate";
  CloneMap map;
  ComponentPairs pairs;
  GameObject* root = CopyHierarchy(original, nullptr, staging, map, pairs);
  CloneContext ctx(original, *root);
  for (auto [src, dst] : pairs) {
    const TypeInfo& type = src->type();
    const void* from = type.fromComponent(src);
    void* to = type.fromComponent(dst);
    for (const FieldInfo& f : type.fields) {
      // One-shot reads change the original; unserialised fields are run-time state.
      if (!f.set || f.is(kStatic) || f.is(kOneShot) || f.is(kNotSerialized)) continue;
      Value v = f.get(from);
      Remap(v, map);
      std::string err;
      // A field that does not fit costs a warning, not the clone: the loop goes on with the next
      // field.
      if (!f.set(to, v, &ctx, err))
        Log::Warning("Instantiate: " + dst->gameObject().path() + ": " + type.name + "." + f.name +
                     " not copied: " + err);
    }
  }
  // Comes after the copied fields so that the command-line values win over those of the original.
  scene_internal::ApplyFieldOverrides({root}, &ctx);
  return Place(root, staging, pose, parent);
}

GameObject* FromTemplate(const Template& t, const Pose& pose, Transform* parent) {
  if (t.file()) return InstantiateFile(t.file(), pose, parent);
  if (GameObject* original = t.sceneObject()) return Clone(*original, pose, parent);
  Log::Error("Instantiate: the template is empty (not set, or its object was destroyed)");
  return nullptr;
}

GameObject* FromPath(std::string_view path, const Pose& pose, Transform* parent) {
  std::string err;
  Template t = Template::Load(path, err);
  if (!t) {
    Log::Error("Instantiate: template \"" + std::string(path) + "\": " + err);
    return nullptr;
  }
  return InstantiateFile(t.file(), pose, parent);
}

GameObject* FromObject(GameObject* original, const Pose& pose, Transform* parent) {
  if (!original || original->IsDestroying()) {
    Log::Error("Instantiate: the original object is missing or destroyed");
    return nullptr;
  }
  return Clone(*original, pose, parent);
}
}  // namespace

GameObject* Instantiate(const Template& original, Transform* parent) {
  return FromTemplate(original, {}, parent);
}
GameObject* Instantiate(const Template& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  return FromTemplate(original, {true, position, rotation}, parent);
}
GameObject* Instantiate(std::string_view templatePath, Transform* parent) {
  return FromPath(templatePath, {}, parent);
}
GameObject* Instantiate(std::string_view templatePath, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  return FromPath(templatePath, {true, position, rotation}, parent);
}
// A null original is logged as an error here, whereas the component overloads in the header return
// nullptr for it silently.
GameObject* Instantiate(GameObject* original, Transform* parent) {
  return FromObject(original, {}, parent);
}
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return FromObject(original, {true, position, rotation}, parent);
}

}  // namespace ws
