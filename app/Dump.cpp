#include "app/Dump.h"

#include "app/Expectation.h"
#include "app/ScriptTarget.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace ws::app {

namespace {

// The readable fields of `self` as `type`, instance fields only.
Value Fields(const TypeInfo& type, const void* self) {
  Value out = Value::MakeObject();
  for (const FieldInfo& f : type.fields)
    if (f.get && !f.is(kOneShot) && !f.is(kStatic)) out.set(f.name, f.get(self));
  return out;
}

void DumpObject(std::ostream& out, GameObject& go) {
  out << go.path() << (go.activeInHierarchy() ? " (active)" : go.activeSelf() ? " (inactive parent)" : " (inactive)");
  if (go.tag != "Untagged") out << " tag=" << go.tag;
  if (go.layer != 0) out << " layer=" << go.layer;
  out << "\n";
  for (const auto& c : go.components()) {
    if (c->IsDestroying()) continue;
    const TypeInfo& type = c->type();
    out << "  " << type.name;
    if (!c->enabled()) out << " (disabled)";
    out << " " << Describe(Fields(type, type.fromComponent(c.get()))) << "\n";
  }
}

}  // namespace

void DumpHierarchy(std::ostream& out, GameObject& root) {
  root.ForEachInHierarchy([&](GameObject& g) {
    if (!g.IsDestroying()) DumpObject(out, g);
  });
}

void DumpTarget(std::ostream& out, const ScriptTarget& target) {
  out << target.label() << " " << Describe(target.ReadAll()) << "\n";
}

}  // namespace ws::app
