#include "app/Dump.h"

#include <cctype>
#include <string>

#include "app/Expectation.h"
#include "app/ScriptTarget.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace ws::app {

namespace {

// Field names that hold credentials (api keys, tokens, passwords).
bool IsSecretField(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"apikey", "api_key", "secret", "token", "password"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

// The readable fields of `self` as `type`, instance fields only. Fields whose names
// mark them as secrets (api keys, tokens) are shown as "<hidden>", never their value.
Value Fields(const TypeInfo& type, const void* self) {
  Value out = Value::MakeObject();
  for (const FieldInfo& f : type.fields) {
    if (!f.get || f.is(kOneShot) || f.is(kStatic)) continue;
    out.set(f.name, IsSecretField(f.name) ? Value("<hidden>") : f.get(self));
  }
  return out;
}

void DumpObject(std::ostream& out, GameObject& go) {
  out << go.path()
      << (go.activeInHierarchy() ? " (active)"
          : go.activeSelf()      ? " (inactive parent)"
                                 : " (inactive)");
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
