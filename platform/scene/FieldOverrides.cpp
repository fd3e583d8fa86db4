#include "platform/scene/FieldOverrides.h"

#include <set>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/scene/SceneFiles.h"

namespace ws {

namespace {
struct Override {
  std::string key;  // "MissionAI.LevelTime"
  std::string typeName;
  std::string fieldName;
  Value value;
  // The text as a plain string when it also parsed as some other JSON value: "true" or
  // "10" set into a string field arrive as the text the user typed.
  bool hasText = false;
  Value text;
};

std::vector<Override>& Overrides() {
  static std::vector<Override> list;
  return list;
}

// Stands in for the scene while a value is tried on a spare component: a value that
// names an object can only be checked against a real scene, later.
struct ProbeContext : ReadContext {
  bool askedForObject = false;
  GameObject* ResolveObject(std::string_view) override {
    askedForObject = true;
    return nullptr;
  }
};

bool SetWith(const FieldInfo& f, void* self, const Override& o, ReadContext* ctx,
             std::string& err) {
  if (f.set(self, o.value, ctx, err)) return true;
  std::string textErr;
  return o.hasText && f.set(self, o.text, ctx, textErr);
}

bool SplitKey(std::string_view key, std::string& type, std::string& field) {
  size_t dot = key.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == key.size()) return false;
  type = std::string(key.substr(0, dot));
  field = std::string(key.substr(dot + 1));
  return true;
}
}  // namespace

bool SceneFiles::IsFieldKey(std::string_view key) {
  std::string type, field;
  if (!SplitKey(key, type, field)) return false;
  const TypeInfo* t = TypeRegistry::Find(type);
  return t && t->FindField(field);
}

bool SceneFiles::SetFieldOverride(std::string_view key, std::string_view valueText,
                                  std::string& error) {
  Override o;
  o.key = std::string(key);
  if (!SplitKey(key, o.typeName, o.fieldName))
    return error = o.key + ": expected Component.field", false;
  const TypeInfo* type = TypeRegistry::Find(o.typeName);
  if (!type) return error = o.key + ": unknown type " + o.typeName, false;
  const FieldInfo* f = type->FindField(o.fieldName);
  if (!f) return error = o.key + ": " + o.typeName + " has no field " + o.fieldName, false;
  if (f->is(kReadOnly) || !f->set) return error = o.key + ": read-only field", false;

  JsonParseResult parsed = ParseJson(valueText);
  if (parsed.ok()) {
    o.value = std::move(parsed.value);
    o.hasText = !o.value.isString();
    o.text = Value(std::string(valueText));
  } else {
    o.value = Value(std::string(valueText));
  }

  std::string err;
  if (f->is(kStatic)) {
    // A static belongs to no instance: set it now, once.
    if (!SetWith(*f, nullptr, o, nullptr, err)) return error = o.key + ": " + err, false;
    return true;
  }
  if (!type->isComponent)
    return error = o.key + ": " + o.typeName + " is not a component type", false;
  // A stored member can be tried on a spare instance now; properties may need the
  // object their component sits on, so they are only tried on real instances.
  if (!f->is(kProperty) && type->create) {
    std::unique_ptr<Component> spare = type->create();
    ProbeContext probe;
    if (!SetWith(*f, type->fromComponent(spare.get()), o, &probe, err) && !probe.askedForObject)
      return error = o.key + ": " + err, false;
  }
  auto& list = Overrides();
  std::erase_if(list, [&](const Override& e) { return e.key == o.key; });
  list.push_back(std::move(o));
  return true;
}

void SceneFiles::ClearFieldOverrides() { Overrides().clear(); }

void scene_internal::ApplyFieldOverrides(const std::vector<GameObject*>& roots, ReadContext* ctx) {
  const auto& list = Overrides();
  if (list.empty()) return;
  std::set<std::string> reported;
  for (GameObject* root : roots) {
    root->ForEachInHierarchy([&](GameObject& go) {
      std::vector<Component*> comps;
      for (const auto& c : go.components()) comps.push_back(c.get());
      for (Component* c : comps)
        for (const Override& o : list) {
          const TypeInfo* type = TypeRegistry::Find(o.typeName);
          if (!type || !type->IsInstance(c)) continue;
          const FieldInfo* f = type->FindField(o.fieldName);
          if (!f || !f->set) continue;
          std::string err;
          if (!SetWith(*f, type->fromComponent(c), o, ctx, err) && reported.insert(o.key).second)
            Log::Error("--set " + o.key + ": " + go.path() + ": " + err);
        }
    });
  }
}

}  // namespace ws
