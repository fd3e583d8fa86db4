/*
 * Builds GameObject trees from parsed scene data in two passes. Pass one (Object, Instance and
 * their Add and Apply helpers) creates objects and components and queues field values in pending_;
 * pass two (Finish) sets those fields, so a reference may name an object described later. Each
 * queued entry carries its FileScope, which supplies the file name for errors and the root for
 * "./" paths. Failures pass through FailAt or FailFile, where the first becomes error_ and
 * collectAll_ decides whether later ones are kept too. Finish must follow the last Object or
 * Instance call, while the parsed data is still alive, because pending_ points into it.
 */
#include "platform/scene/ObjectBuilder.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <sstream>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldOverrides.h"

namespace ws::scene_internal {

namespace {
// Templates instancing templates deeper than this are taken for a cycle the file
// check missed (the same file reached through different spellings).
constexpr size_t kMaxInstanceDepth = 32;

std::string Quoted(std::string_view s) {
  std::string out = "\"";
  out += s;
  out += '"';
  return out;
}

// Where an object named `name` would sit under `parent`.
std::string ChildPath(const GameObject* parent, std::string_view name) {
  return (parent ? parent->path() : std::string()) + "/" + std::string(name);
}

// The name an instance will get: its own "name" key, else its template root's.
std::string InstanceName(const Value* desc, const Value& templateRoot, std::string_view fallback) {
  // Serves error paths needed before the object exists, so a missing description or a name that is
  // not a string is passed over here. An instance named "HookB" of a template root named "Hook"
  // gives "HookB".
  for (const Value* d : {desc, &templateRoot})
    if (const Value* n = d ? d->find("name") : nullptr; n && n->isString()) return n->asString();
  return std::string(fallback);
}

// "Hook", "./Hook/Leaf" -> "Hook/Leaf"; "." and "" -> "" (the root itself).
std::string_view RelativePart(std::string_view path) {
  if (path == ".") return {};
  if (path.starts_with("./")) path.remove_prefix(2);
  return path;
}

GameObject* FindRelative(GameObject& root, std::string_view relative) {
  if (relative.empty()) return &root;
  Transform* t = root.transform().Find(relative);
  return t ? &t->gameObject() : nullptr;
}
}  // namespace

// "/Ship/Hook/Leaf" splits into the root name "Ship" and the rest "Hook/Leaf"; "/Ship" has an
// empty rest and gives the root itself. Roots may share a name, so when one lacks the rest of the
// path the search goes on to the next. A path without a leading "/" gives nullptr.
GameObject* FindInScene(const Scene& scene, std::string_view path) {
  if (!path.starts_with("/")) return nullptr;
  path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (GameObject* root : scene.GetRootGameObjects()) {
    if (root->name != rootName || root->IsDestroying()) continue;
    if (GameObject* g = FindRelative(*root, rest)) return g;
  }
  return nullptr;
}

// Binary mode keeps line endings as they are in the file. An empty file sets the fail bit on the
// string stream, not on `in`, so it still counts as read and gives an empty text. If the file
// cannot be opened, `text` is left untouched.
bool ReadTextFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

// Building in an unloaded scene keeps objects asleep while they are half made. `searchFirst` may
// be null; otherwise absolute paths are looked up there before the global search.
ObjectBuilder::ObjectBuilder(Scene& into, Scene* searchFirst)
    : into_(into), searchFirst_(searchFirst) {
  assert(!into.isLoaded() && "objects are built into a scene that is not loaded yet");
}

// Returns false whatever happens, so callers can report and leave with one `return Fail(...)`.
// Without an object the path is shown as "/".
bool ObjectBuilder::Fail(const FileScope& scope, const GameObject* at, const std::string& what) {
  return FailAt(scope, at ? at->path() : std::string("/"), what);
}

// For problems that belong to the file as a whole, so the message has no object path. As in
// FailAt, error_ keeps the first problem while problems_ gathers those that are let through.
void ObjectBuilder::FailFile(const FileScope& scope, const std::string& what) {
  if (failed() && !collectAll_) return;
  std::string problem = scope.file + ": " + what;
  if (error_.empty()) error_ = problem;
  problems_.push_back(std::move(problem));
}

bool ObjectBuilder::FailAt(const FileScope& scope, const std::string& path,
                           const std::string& what) {
  if (failed() && !collectAll_) return false;  // the first problem is the one reported
  // A layer of 40 on /Ship/Hook in file F reads "F: /Ship/Hook: layer: 40 is outside 0..31". If F
  // is a template instanced from S, " (template instanced in S)" follows.
  std::string problem = scope.file + ": " + path + ": " + what;
  if (!scope.via.empty()) problem += " (template instanced in " + scope.via + ")";
  if (error_.empty()) error_ = problem;
  problems_.push_back(std::move(problem));
  return false;
}

// `desc` must already be known to be an object; the callers test that first. It stops at the first
// unknown key, so a description with two of them yields one problem even when all problems are
// collected.
bool ObjectBuilder::CheckKeys(const Value& desc, std::initializer_list<std::string_view> allowed,
                              const FileScope& scope, const std::string& path,
                              const std::string& where) {
  for (const auto& [key, value] : desc.asObject()) {
    if (IsComment(key) || std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    return FailAt(scope, path, where + "unknown key " + Quoted(key));
  }
  return true;
}

// ---------------------------------------------------------------- pass one
GameObject* ObjectBuilder::Object(const Value& desc, Transform* parent, const ScopePtr& scope,
                                  std::string_view nameOverride) {
  if (stopped()) return nullptr;
  GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
  if (!desc.isObject()) {
    Fail(*scope, parentObject, std::string("object: ") + reflect::KindError("object", desc));
    return nullptr;
  }
  // An instance description has its own set of allowed keys, so it goes to Instance before the
  // checks for plain objects below, which would refuse "overrides".
  if (const Value* t = desc.find("template")) {
    if (!t->isString()) {
      FailAt(*scope, ChildPath(parentObject, InstanceName(&desc, Value(), "?")),
             "template: " + reflect::KindError("template path", *t));
      return nullptr;
    }
    std::string err;
    Template tpl = Template::Load(t->asString(), err);
    if (!tpl) {
      FailAt(*scope, ChildPath(parentObject, InstanceName(&desc, Value(), t->asString())),
             "template " + Quoted(t->asString()) + ": " + err);
      return nullptr;
    }
    return Instance(tpl.file(), parent, scope, &desc, nameOverride);
  }

  std::string name = "GameObject";
  const Value* n = desc.find("name");
  if (n && n->isString()) name = n->asString();
  // The override wins over the description's own name. It carries an instance's name down to the
  // root of its template. A "name" that is not a string is reported further down, once the object
  // exists and can supply its path.
  if (!nameOverride.empty()) name = std::string(nameOverride);
  // The count covers the whole build, nested templates included, because the depth limit does not
  // bound the width: a chain of 20 templates that each instance the next twice makes 2^20, over a
  // million objects, without any cycle.
  if (++objectCount_ > kMaxObjects) {
    FailAt(*scope, ChildPath(parentObject, name),
           "more than " + std::to_string(kMaxObjects) +
               " objects in one build (templates that instance each other too widely?)");
    overLimit_ = true;
    return nullptr;
  }
  // The object is parented before its keys are read, so that paths in later errors include its
  // ancestors. Only parentless objects enter roots_, the list Finish gives to ApplyFieldOverrides,
  // which reaches descendants by itself.
  GameObject* go = GameObject::Create(name, &into_);
  if (parent)
    go->transform().SetParent(parent, false);
  else
    roots_.push_back(go);
  if (n && !n->isString() && !Go(Fail(*scope, go, "name: " + reflect::KindError("string", *n))))
    return nullptr;
  if (!Go(CheckKeys(desc, {"name", "tag", "layer", "active", "transform", "components", "children"},
                    *scope, go->path(), "")))
    return nullptr;
  if (!Go(ApplyObjectKeys(desc, *go, *scope))) return nullptr;
  if (const Value* c = desc.find("components"); c && !Go(AddComponents(*c, *go, scope)))
    return nullptr;
  if (const Value* c = desc.find("children"); c && !Go(AddChildren(*c, *go, scope))) return nullptr;
  return go;
}

GameObject* ObjectBuilder::Instance(const std::shared_ptr<const TemplateFile>& file,
                                    Transform* parent, const ScopePtr& outer, const Value* desc,
                                    std::string_view nameOverride) {
  if (stopped()) return nullptr;
  GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
  std::string wouldBe = ChildPath(parentObject, InstanceName(desc, file->root, "GameObject"));
  // instancing_ is the stack of templates being built right now, not of those used so far. A
  // inside B inside A is refused at the second A, while two instances of A side by side are fine,
  // since the first is popped before the second starts.
  if (std::find(instancing_.begin(), instancing_.end(), file->path) != instancing_.end() ||
      instancing_.size() >= kMaxInstanceDepth) {
    FailAt(*outer, wouldBe, "template " + Quoted(file->path) + " instances itself");
    return nullptr;
  }
  std::string name;
  if (desc) {
    if (!Go(CheckKeys(*desc,
                      {"template", "name", "tag", "layer", "active", "transform", "overrides",
                       "components", "children"},
                      *outer, wouldBe, "")))
      return nullptr;
    if (const Value* n = desc->find("name")) {
      if (!n->isString()) {
        FailAt(*outer, wouldBe, "name: " + reflect::KindError("string", *n));
        return nullptr;
      }
      name = n->asString();
    }
  }
  // A template's root may itself be an instance. Object then passes this name on to the inner
  // Instance call, so the outermost name wins.
  if (!nameOverride.empty()) name = std::string(nameOverride);
  // pending_ will hold pointers into this file's values until Finish, so the builder shares
  // ownership of the file.
  keep_.push_back(file);
  auto inner = std::make_shared<FileScope>();
  inner->file = file->path;
  // `via` names the outermost file, not the nearest. If scene S instances A and A instances B,
  // both scopes get via = S. It is cleared when it would only repeat the file's own name.
  inner->via = outer->via.empty() ? outer->file : outer->via;
  if (inner->via.empty() || inner->via == inner->file) inner->via.clear();
  // The pop comes before the null check, so the stack stays balanced when the template fails to
  // build.
  instancing_.push_back(file->path);
  GameObject* root = Object(file->root, parent, inner, name);
  instancing_.pop_back();
  if (!root) return nullptr;
  // Known only now, but the fields queued while the template was built share this scope by pointer
  // and so find the root in pass two.
  inner->templateRoot = root;
  if (!desc) return root;
  // The instance's own keys, read in the outer file's scope, win over the template's.
  if (!Go(ApplyObjectKeys(*desc, *root, *outer))) return nullptr;
  if (const Value* c = desc->find("components"); c && !Go(AddComponents(*c, *root, outer)))
    return nullptr;
  if (const Value* c = desc->find("children"); c && !Go(AddChildren(*c, *root, outer)))
    return nullptr;
  // Overrides come last, so their paths can also reach the components and children that the
  // instance itself has just added.
  if (const Value* o = desc->find("overrides"); o && !Go(ApplyOverrides(*o, *root, *file, outer)))
    return nullptr;
  return root;
}

// Shared by plain objects, instances and overrides. A key that is absent leaves the present value
// alone, which is how an instance keeps its template's tag while changing only the layer.
bool ObjectBuilder::ApplyObjectKeys(const Value& desc, GameObject& go, const FileScope& scope) {
  std::string err;
  if (const Value* v = desc.find("tag")) {
    if (!ValueCodec<std::string>::From(*v, go.tag, nullptr, err))
      return Fail(scope, &go, "tag: " + err);
  }
  if (const Value* v = desc.find("layer")) {
    // Read into a local first, so a number outside the range does not reach the object: 31 is
    // accepted, 32 is an error.
    int layer = 0;
    if (!ValueCodec<int>::From(*v, layer, nullptr, err)) return Fail(scope, &go, "layer: " + err);
    if (layer < 0 || layer > 31)
      return Fail(scope, &go, "layer: " + std::to_string(layer) + " is outside 0..31");
    go.layer = layer;
  }
  if (const Value* v = desc.find("active")) {
    bool active = true;
    if (!ValueCodec<bool>::From(*v, active, nullptr, err))
      return Fail(scope, &go, "active: " + err);
    go.SetActive(active);  // the scene is not loaded: this only records the flag
  }
  if (const Value* v = desc.find("transform")) return ApplyTransform(*v, go, scope);
  return true;
}

// Also runs over transforms that a template has already set, so parts that are not given keep
// their values. The parts are applied one by one, and a bad scale is found after the position has
// been written.
bool ObjectBuilder::ApplyTransform(const Value& desc, GameObject& go, const FileScope& scope) {
  if (!desc.isObject()) return Fail(scope, &go, "transform: " + reflect::KindError("object", desc));
  if (!CheckKeys(desc, {"position", "eulerAngles", "rotation", "scale"}, scope, go.path(),
                 "transform: "))
    return false;
  Transform& t = go.transform();
  std::string err;
  if (const Value* v = desc.find("position")) {
    Vector3 p = t.localPosition();
    if (!ValueCodec<Vector3>::From(*v, p, nullptr, err))
      return Fail(scope, &go, "transform.position: " + err);
    t.SetLocalPosition(p);
  }
  const Value* euler = desc.find("eulerAngles");
  const Value* rotation = desc.find("rotation");
  if (euler && rotation)
    return Fail(scope, &go, "transform: give eulerAngles or rotation, not both");
  if (euler) {
    Vector3 e(0);
    if (!ValueCodec<Vector3>::From(*euler, e, nullptr, err))
      return Fail(scope, &go, "transform.eulerAngles: " + err);
    t.SetLocalEulerAngles(e);
  }
  if (rotation) {
    Quaternion q = t.localRotation();
    if (!ValueCodec<Quaternion>::From(*rotation, q, nullptr, err))
      return Fail(scope, &go, "transform.rotation: " + err);
    // A quaternion of length zero stands for no rotation at all and cannot be normalised.
    // {0,0,0,0} is refused; {2,0,0,0} has length 2 and goes on to SetLocalRotation as given.
    if (glm::length(q) < 1e-6f) return Fail(scope, &go, "transform.rotation: zero quaternion");
    t.SetLocalRotation(q);
  }
  if (const Value* v = desc.find("scale")) {
    Vector3 s = t.localScale();
    if (!ValueCodec<Vector3>::From(*v, s, nullptr, err))
      return Fail(scope, &go, "transform.scale: " + err);
    t.SetLocalScale(s);
  }
  return true;
}

bool ObjectBuilder::AddComponents(const Value& list, GameObject& go, const ScopePtr& scope) {
  if (!list.isArray()) return Fail(*scope, &go, "components: " + reflect::KindError("list", list));
  bool ok = true;
  // When all problems are collected, a bad entry does not hide those after it, but the result
  // stays false. AddChildren and ApplyOverrides follow the same pattern.
  for (size_t i = 0; i < list.size(); ++i)
    if (!AddComponent(list.asArray()[i], i, go, scope)) {
      ok = false;
      if (!collectAll_) return false;
    }
  return ok;
}

// Validates the whole type before touching the object, then adds the component and sets its
// enabled flag. The field values are just queued: they may refer to objects that pass one has not
// made yet.
bool ObjectBuilder::AddComponent(const Value& c, size_t i, GameObject& go, const ScopePtr& scope) {
  std::string where = "components[" + std::to_string(i) + "]: ";
  if (!c.isObject()) return Fail(*scope, &go, where + reflect::KindError("object", c));
  if (!CheckKeys(c, {"type", "enabled", "fields"}, *scope, go.path(), where)) return false;
  const Value* typeName = c.find("type");
  if (!typeName || !typeName->isString()) return Fail(*scope, &go, where + "missing \"type\"");
  const TypeInfo* type = TypeRegistry::Find(typeName->asString());
  if (!type) return Fail(*scope, &go, "unknown component type " + Quoted(typeName->asString()));
  // Each object already has its transform, and its pose is read by ApplyTransform, so a second way
  // to set it is refused.
  if (type == &TypeRegistry::Of<Transform>())
    return Fail(*scope, &go, "Transform: set it with \"transform\", not as a component");
  if (!type->isComponent) return Fail(*scope, &go, type->name + " is not a component type");
  if (!type->create) return Fail(*scope, &go, type->name + " cannot be made from scene data");
  Component* comp = go.AddComponent(*type);
  if (!comp) return Fail(*scope, &go, type->name + " could not be added");
  if (const Value* e = c.find("enabled")) {
    if (!e->isBool())
      return Fail(*scope, &go, type->name + ".enabled: " + reflect::KindError("bool", *e));
    comp->SetEnabled(e->asBool());
  }
  if (const Value* f = c.find("fields")) {
    if (!f->isObject())
      return Fail(*scope, &go, type->name + " fields: " + reflect::KindError("object", *f));
    pending_.push_back({comp, type, f, scope});
  }
  // Remembered with its scope so that CheckRequired can later blame the file that added the
  // component. An entry that failed above does not get here.
  added_.push_back({comp, scope});
  return true;
}

bool ObjectBuilder::AddChildren(const Value& list, GameObject& go, const ScopePtr& scope) {
  if (!list.isArray()) return Fail(*scope, &go, "children: " + reflect::KindError("list", list));
  bool ok = true;
  // Children are described in the same file as their parent, so they share its scope, and "./" in
  // their fields means the same template root.
  for (const Value& child : list.asArray())
    if (!Object(child, &go.transform(), scope)) {
      ok = false;
      if (!collectAll_) return false;
    }
  return ok;
}

// [{"path": "Hook", "component": "AttachOnCollision", "enabled": false, "fields": {...}},
//  {"path": "Hook/Light", "active": false, "transform": {...}}]
bool ObjectBuilder::ApplyOverrides(const Value& list, GameObject& root, const TemplateFile& file,
                                   const ScopePtr& outer) {
  if (!list.isArray()) return Fail(*outer, &root, "overrides: " + reflect::KindError("list", list));
  bool ok = true;
  for (size_t i = 0; i < list.size(); ++i)
    if (!ApplyOverride(list.asArray()[i], i, root, file, outer)) {
      ok = false;
      if (!collectAll_) return false;
    }
  return ok;
}

// An override is one of two kinds: with "component" it changes that component's enabled flag and
// fields, without it the object's own keys. Mixing the two is an error, so a key cannot be dropped
// unnoticed.
bool ObjectBuilder::ApplyOverride(const Value& o, size_t i, GameObject& root,
                                  const TemplateFile& file, const ScopePtr& outer) {
  std::string where = "overrides[" + std::to_string(i) + "]: ";
  if (!o.isObject()) return Fail(*outer, &root, where + reflect::KindError("object", o));
  if (!CheckKeys(o,
                 {"path", "component", "enabled", "fields", "active", "tag", "layer", "transform"},
                 *outer, root.path(), where))
    return false;
  const Value* path = o.find("path");
  if (!path || !path->isString()) return Fail(*outer, &root, where + "missing \"path\"");
  // Searched from the instance's root, not from the scene, so the same override works wherever the
  // instance is placed. "." or an empty path means the root itself.
  GameObject* target = FindRelative(root, RelativePart(path->asString()));
  if (!target)
    return Fail(*outer, &root,
                where + "no object " + Quoted(path->asString()) + " in " + file.path);
  const Value* component = o.find("component");
  if (!component) {
    if (o.find("fields") || o.find("enabled"))
      return Fail(*outer, target, where + "\"fields\" and \"enabled\" need a \"component\"");
    return ApplyObjectKeys(o, *target, *outer);
  }
  if (!component->isString())
    return Fail(*outer, target, where + "component: " + reflect::KindError("string", *component));
  if (o.find("active") || o.find("tag") || o.find("layer") || o.find("transform"))
    return Fail(*outer, target, where + "object keys and \"component\" go in separate overrides");
  const TypeInfo* type = TypeRegistry::Find(component->asString());
  if (!type) return Fail(*outer, target, "unknown component type " + Quoted(component->asString()));
  // GameObject can be found in the registry but is not a component, so GetComponent is not asked
  // for it. A transform is refused too, as it is changed through the "transform" key.
  Component* comp = type == &TypeRegistry::Of<GameObject>() ? nullptr : target->GetComponent(*type);
  if (!comp || type == &TypeRegistry::Of<Transform>())
    return Fail(*outer, target, where + "no " + type->name + " component to override");
  if (const Value* e = o.find("enabled")) {
    if (!e->isBool())
      return Fail(*outer, target, type->name + ".enabled: " + reflect::KindError("bool", *e));
    comp->SetEnabled(e->asBool());
  }
  if (const Value* f = o.find("fields")) {
    if (!f->isObject())
      return Fail(*outer, target, type->name + " fields: " + reflect::KindError("object", *f));
    // Queued after the template's own fields, so it wins in pass two: a template value of 3 is
    // written first, then the override's 5. The outer scope makes "./" in the value relative to
    // the file that holds the override, not to the instanced template.
    pending_.push_back({comp, type, f, outer});
  }
  return true;
}

// ---------------------------------------------------------------- pass two
bool ObjectBuilder::Finish() {
  // Sets the queued fields in the order they were queued, which lets overrides replace template
  // values. Returns false if anything has failed, pass one included.
  if (stopped()) return false;
  for (const PendingFields& p : pending_) {
    // ResolveObject reads current_ to learn which template root "./" belongs to, so it has to
    // follow the entry being set.
    current_ = p.scope;
    void* self = p.type->fromComponent(p.component);
    const GameObject* at = &p.component->gameObject();
    for (const auto& [key, value] : p.fields->asObject()) {
      if (IsComment(key)) continue;
      if (!SetField(p, self, at, key, value) && !collectAll_) return false;
    }
  }
  // The command-line overrides belong to no template, so they get a scope without a template root,
  // and "./" paths in them do not resolve. They run after the queued fields and so win over the
  // files.
  auto sceneScope = std::make_shared<FileScope>();
  current_ = sceneScope;
  ApplyFieldOverrides(roots_, this);
  current_.reset();
  return !failed();
}

bool ObjectBuilder::SetField(const PendingFields& p, void* self, const GameObject* at,
                             const std::string& key, const Value& value) {
  std::string where = p.type->name + "." + key + ": ";
  const FieldInfo* f = p.type->FindField(key);
  if (!f) return Fail(*p.scope, at, where + "unknown field");
  if (f->is(kStatic)) return Fail(*p.scope, at, where + "static field, not scene data");
  if (f->is(kNotSerialized)) return Fail(*p.scope, at, where + "not scene data");
  if (f->is(kReadOnly) || !f->set) return Fail(*p.scope, at, where + "read-only field");
  std::string err;
  // The builder passes itself as the read context, so object references inside the value come back
  // to ResolveObject. The call-target check needs a value that was accepted, so it runs second.
  bool ok = f->set(self, value, this, err);
  if (ok) ok = CheckCallTargets(value, err);
  if (!ok) {
    if (!note_.empty()) err += " (" + note_ + ")";
    return Fail(*p.scope, at, where + err);
  }
  return true;
}

// Judges the values that components ended up with, so it belongs after Finish. It returns nothing:
// the problems go through Fail, and the caller has to look at the builder's error state
// afterwards.
void ObjectBuilder::CheckRequired() {
  for (const AddedComponent& a : added_) {
    if (!a.component) continue;
    for (const std::string& problem : SettingProblems(*a.component))
      Fail(*a.scope, &a.component->gameObject(), a.component->type().name + "." + problem);
  }
}

// A list of persistent calls was accepted; make sure each target has the component the
// call names, so a miswired event fails the load instead of warning when it fires.
bool ObjectBuilder::CheckCallTargets(const Value& value, std::string& error) {
  // A value counts as a call list only if each element is an object with "target", "op" and
  // "component"; anything else passes unchecked, and so does an empty list.
  if (!value.isArray()) return true;
  for (const Value& c : value.asArray())
    if (!c.isObject() || !c.find("target") || !c.find("op") || !c.find("component")) return true;
  for (size_t i = 0; i < value.size(); ++i) {
    const Value& c = value.asArray()[i];
    const Value* target = c.find("target");
    const Value* component = c.find("component");
    if (!target->isString() || !component->isString()) continue;
    GameObject* go = ResolveObject(target->asString());
    const TypeInfo* type = TypeRegistry::Find(component->asString());
    // Targets or types that cannot be found are passed over, as this check is about missing
    // components alone. Calls on GameObject itself need no component.
    if (!go || !type || type == &TypeRegistry::Of<GameObject>()) continue;
    if (!go->GetComponent(*type))
      error += (error.empty() ? "" : "; ") +
               ("call " + std::to_string(i) + ": " + go->path() + " has no " + type->name);
  }
  return error.empty();
}

// Cleared first, so that after a call note_ describes that call alone. It is filled when the form
// of the path is wrong, not when a well-formed path finds nothing.
GameObject* ObjectBuilder::ResolveObject(std::string_view path) {
  note_.clear();
  if (path == "." || path.starts_with("./")) {
    GameObject* root = current_ ? current_->templateRoot : nullptr;
    if (!root) {
      note_ = "relative paths work inside templates only";
      return nullptr;
    }
    return FindRelative(*root, RelativePart(path));
  }
  if (!path.starts_with("/")) {
    note_ = "object paths start with \"/\", or with \"./\" inside a template";
    return nullptr;
  }
  // An object in searchFirst_ wins over one with the same path elsewhere; the global search is the
  // fallback.
  if (searchFirst_)
    if (GameObject* g = FindInScene(*searchFirst_, path)) return g;
  return GameObject::FindByPath(path);
}

}  // namespace ws::scene_internal
