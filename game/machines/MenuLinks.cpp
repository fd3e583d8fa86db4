/*
 * Fills fields by name through the reflection data: the type name leads to a component on this
 * object, and each field name and path pair goes through that field's setter. A pair that fails is
 * logged and the rest still run.
 */
#include "game/machines/MenuLinks.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Value.h"

namespace ws {

namespace {
// Handed to the setter so that a path held in a Value is looked up with FindByPath.
struct FindInLoadedScenes : ReadContext {
  GameObject* ResolveObject(std::string_view path) override { return GameObject::FindByPath(path); }
};
}  // namespace

void MenuLinks::Awake() {
  const std::string where = gameObject().path() + " MenuLinks: ";
  const TypeInfo* type = TypeRegistry::Find(component);
  Component* target = type ? gameObject().GetComponent(*type) : nullptr;
  if (!target) {
    Log::Error(where + "no component \"" + component + "\" on this object");
    return;
  }
  if (fields.size() != paths.size())
    Log::Error(where + "fields and paths differ in length; the extra entries are left out");
  void* self = type->fromComponent(target);
  FindInLoadedScenes context;
  // The shorter list sets the bound: three fields and two paths fill two fields.
  for (size_t i = 0; i < fields.size() && i < paths.size(); ++i) {
    const FieldInfo* f = type->FindField(fields[i]);
    if (!f || !f->set || !paths[i].starts_with("/")) {
      Log::Error(where + "cannot set " + component + "." + fields[i] + " from \"" + paths[i] +
                 "\"");
      continue;
    }
    // Looked up before the setter runs, so a path that finds nothing is skipped without an error
    // here.
    if (!GameObject::FindByPath(paths[i])) continue;  // no menus: the field stays empty
    std::string error;
    if (!f->set(self, Value(paths[i]), &context, error))
      Log::Error(where + component + "." + fields[i] + ": " + error);
  }
}

void MenuLinks::Reflect(TypeBuilder<MenuLinks>& t) {
  t.Field("component", &MenuLinks::component);
  t.Field("fields", &MenuLinks::fields);
  t.Field("paths", &MenuLinks::paths);
}

WORKSITE_COMPONENT(MenuLinks)

}  // namespace ws
