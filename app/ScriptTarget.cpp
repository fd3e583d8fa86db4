/*
 * Turns the target words of a script step into a live object, a type's statics or a pseudo-target,
 * then reads, writes or calls through it. Resolve has to succeed before Read, Write or Call is
 * used, and the kind it stores decides their route. Pseudo-targets have no type and are answered
 * from Time, SceneManager or EventSystem; the rest go through a field or operation entry of type_,
 * with self_ as the instance.
 */
#include "app/ScriptTarget.h"

#include "app/Expectation.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptActions.h"
#include "platform/core/Time.h"
#include "platform/ui/EventSystem.h"

namespace ws::app {

// Makes two passes over the loaded scenes, the first seeing active objects alone, so an inactive
// match in an early scene loses to an active one in a later scene. Null when the type is no
// component or nothing matches.
GameObject* FindFirstWith(const TypeInfo& type) {
  if (!type.isComponent) return nullptr;
  for (bool activeOnly : {true, false})
    for (Scene* s : SceneManager::LoadedScenes())
      for (GameObject* root : s->GetRootGameObjects()) {
        GameObject* found = nullptr;
        // The visitor can't end the walk, so once found is set it ignores the remaining objects;
        // otherwise a later match would replace the first.
        root->ForEachInHierarchy([&](GameObject& g) {
          if (found || g.IsDestroying() || (activeOnly && !g.activeInHierarchy())) return;
          if (g.GetComponent(type)) found = &g;
        });
        if (found) return found;
      }
  return nullptr;
}

bool ScriptTarget::Resolve(std::string_view target, std::string_view component, ScriptTarget& out,
                           std::string& error) {
  out = ScriptTarget{};
  if (target == "@time" || target == "@scenes" || target == "@input") {
    out.kind_ = target == "@time" ? Kind::Time : target == "@scenes" ? Kind::Scenes : Kind::Input;
    out.label_ = std::string(target);
    return true;
  }
  auto findType = [&]() -> const TypeInfo* {
    if (component.empty()) {
      error = std::string(target) + " needs a \"component\"";
      return nullptr;
    }
    const TypeInfo* t = TypeRegistry::Find(component);
    if (!t) error = "unknown type \"" + std::string(component) + "\"";
    return t;
  };
  if (target == "@static") {
    out.type_ = findType();
    if (!out.type_) return false;
    out.kind_ = Kind::Static;
    out.label_ = "@static " + out.type_->name;
    return true;
  }

  const TypeInfo& gameObjectType = TypeRegistry::Of<GameObject>();
  if (target == "*") {
    out.type_ = findType();
    if (!out.type_) return false;
    if (!out.type_->isComponent)
      return error = "\"*\" needs a component type, not " + out.type_->name, false;
    out.object_ = FindFirstWith(*out.type_);
    if (!out.object_) return error = "no object has a " + out.type_->name, false;
  } else {
    out.object_ = ScriptActions::FindTarget(target);
    if (!out.object_) return error = ScriptActions::MissingTarget(target), false;
    if (component.empty() || component == "GameObject") {
      out.type_ = &gameObjectType;
    } else {
      out.type_ = findType();
      if (!out.type_) return false;
      if (!out.type_->isComponent) return error = out.type_->name + " is not a component", false;
    }
  }
  // For the GameObject type self_ is the object itself; for a component, fromComponent gives the
  // pointer that the type's field accessors and operations take.
  if (out.type_ == &gameObjectType) {
    out.self_ = out.object_;
  } else {
    Component* c = out.object_->GetComponent(*out.type_);
    if (!c) return error = out.object_->path() + " has no " + out.type_->name, false;
    out.self_ = out.type_->fromComponent(c);
  }
  out.label_ = out.object_->path() + " " + out.type_->name;
  return true;
}

// Static targets accept static fields alone because they have no instance to pass: self_ stays
// null. An instance target may name a static field too.
const FieldInfo* ScriptTarget::FindField(std::string_view name, std::string& error) const {
  const FieldInfo* f = type_->FindField(name);
  if (!f) return error = type_->name + " has no field \"" + std::string(name) + "\"", nullptr;
  if (kind_ == Kind::Static && !f->is(kStatic))
    return error = type_->name + "." + f->name + " is not a static field", nullptr;
  return f;
}

Value ScriptTarget::Pseudo() const {
  Value v = Value::MakeObject();
  if (kind_ == Kind::Time) {
    v.set("timeScale", Time::timeScale());
    v.set("time", Time::time());
    v.set("unscaledTime", Time::unscaledTime());
    v.set("deltaTime", Time::deltaTime());
    v.set("unscaledDeltaTime", Time::unscaledDeltaTime());
    v.set("fixedDeltaTime", Time::fixedDeltaTime());
    v.set("frameCount", Time::frameCount());
  } else if (kind_ == Kind::Input) {
    v.set("pointersDown", EventSystem::pointerCount());
  } else {
    ValueArray loaded;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
      if (Scene* s = SceneManager::GetSceneAt(i)) loaded.push_back(Value(s->name));
    Scene* active = SceneManager::GetActiveScene();
    // The size is taken before loaded is moved into the record on the next line.
    v.set("count", static_cast<int>(loaded.size()));
    v.set("loaded", Value(std::move(loaded)));
    v.set("active", active ? Value(active->name) : Value(""));
    v.set("activeBuildIndex", active ? active->buildIndex : -1);
  }
  return v;
}

// Fetches the whole top-level field, then walks the remaining steps of the path inside that copy.
// The part found may point into whole, so it is copied to out before whole goes away.
bool ScriptTarget::Read(const FieldPath& path, bool oneShot, Value& out, std::string& error) const {
  Value whole;
  if (IsPseudo()) {
    Value all = Pseudo();
    const Value* f = all.find(path.field);
    if (!f) return error = label_ + " has no field \"" + path.field + "\"", false;
    whole = *f;
  } else {
    const FieldInfo* f = FindField(path.field, error);
    if (!f) return false;
    if (!f->get) return error = type_->name + "." + f->name + " cannot be read", false;
    if (f->is(kOneShot) && !oneShot)
      return error = type_->name + "." + f->name +
                     " is a one-shot property (reading it changes it); add \"oneShot\": true to "
                     "read it",
             false;
    whole = f->get(self_);
  }
  const Value* part = Walk(whole, path, error);
  if (!part) return false;
  out = *part;
  return true;
}

// Of the pseudo-targets only @time takes writes, and there just timeScale: 0 and 0.5 are accepted,
// -1 is refused with a message.
bool ScriptTarget::Write(const FieldPath& path, const Value& value, std::string& error) const {
  if (kind_ == Kind::Scenes || kind_ == Kind::Input) return error = label_ + " is read-only", false;
  if (kind_ == Kind::Time) {
    if (path.field != "timeScale" || !path.steps.empty())
      return error = "@time." + path.text + " is read-only (only timeScale can be set)", false;
    if (!value.isNumber() || value.asNumber() < 0)
      return error = "@time.timeScale needs a number >= 0, got " + Describe(value), false;
    Time::SetTimeScale(static_cast<float>(value.asNumber()));
    return true;
  }
  const FieldInfo* f = FindField(path.field, error);
  if (!f) return false;
  const std::string name = type_->name + "." + f->name;
  if (f->is(kReadOnly) || !f->set) return error = name + " is read-only", false;
  Value whole = value;
  // Setters take a whole field, so a path into one reads it, swaps the part and sets the result:
  // with a 1 and b 2, writing 5 to b sets a 1, b 5. The field therefore needs a getter as well as
  // a setter.
  if (!path.steps.empty()) {
    if (!f->get) return error = name + " cannot be read", false;
    whole = f->get(self_);
    if (!Replace(whole, path, value, error)) return false;
  }
  std::string why;
  if (!f->set(self_, whole, nullptr, why)) return error = name + ": " + why, false;
  return true;
}

const EnumTable* ScriptTarget::EnumNamesOf(const FieldPath& path) const {
  if (!type_ || !path.steps.empty()) return nullptr;
  const FieldInfo* f = type_->FindField(path.field);
  return f ? f->enumNames : nullptr;
}

bool ScriptTarget::Call(std::string_view opName, const Value* arg, std::string& error) const {
  if (kind_ != Kind::Instance) return error = label_ + " has no operations", false;
  const std::string name = type_->name + "." + std::string(opName);
  Value a;
  if (arg) {
    a = *arg;
    // The reference is resolved before the lookup, since FindOperation chooses by the argument and
    // has to see an object, not a record.
    if (const Value* ref = a.isObject() ? a.find("ref") : nullptr; ref && ref->isString()) {
      GameObject* go = ScriptActions::FindTarget(ref->asString());
      if (!go) return error = name + ": " + ScriptActions::MissingTarget(ref->asString()), false;
      a = Value::Reference(go);
    }
  }
  const OperationInfo* op = type_->FindOperation(opName, arg ? &a : nullptr);
  if (!op) {
    // Without a match, HasOperation tells a wrong name from a wrong argument, so the message can
    // say which.
    if (!type_->HasOperation(opName))
      return error = type_->name + " has no operation \"" + std::string(opName) + "\"", false;
    if (!arg) return error = name + " needs an argument", false;
    return error = name + " takes no " + std::string(Value::KindName(a.kind())) + " argument",
           false;
  }
  // A plain string stays a string during the lookup; it is taken as a target only once the chosen
  // operation turns out to want an object.
  if (op->arg == ArgKind::Object && a.isString()) {
    GameObject* go = ScriptActions::FindTarget(a.asString());
    if (!go) return error = name + ": " + ScriptActions::MissingTarget(a.asString()), false;
    a = Value::Reference(go);
  }
  std::string why;
  if (!op->call(self_, a, why)) return error = name + ": " + why, false;
  return true;
}

Value ScriptTarget::ReadAll() const {
  if (IsPseudo()) return Pseudo();
  Value out = Value::MakeObject();
  for (const FieldInfo& f : type_->fields) {
    if (!f.get || f.is(kOneShot)) continue;
    // Keeps static fields for a static target and the others for an instance: a field is skipped
    // when exactly one of the two tests holds.
    if ((kind_ == Kind::Static) != f.is(kStatic)) continue;
    out.set(f.name, f.get(self_));
  }
  return out;
}

}  // namespace ws::app
